// Every sample phone tells the same identity everywhere it tells it: lockdown, the platform entry,
// MobileGestalt and the factory block. Parts may differ from the factory record on purpose (a
// repaired phone), its identity never does, so a sample phone added with a slip fails here.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "devsim/harness.h"
#include "devsim/ioregistry_lookup.h"
#include "devsim/phone.h"
#include "plistx/plist.h"
#include "syscfg/parse.h"
#include "syscfg/text.h"

namespace velkaro::devsim {
namespace {

// Loads the sample phones straight from disk, without simulator or client, and takes the lockdown
// root values as the reference for the other sources. A phone is skipped when it has no lockdown
// or no registry, and its factory block when there is none. Text lookups accept a null dictionary,
// so a registry entry that was not found reads as "".
std::string text(const plistx::Dictionary* d, std::string_view key) {
  const plistx::Value* v = d ? plistx::find(*d, key) : nullptr;
  return v ? plistx::String(*v).value_or("") : "";
}

// Needs at least six bytes and writes them as lockdown does, in lower case with colons.
std::string mac(const Bytes& b) {
  return fmt::format("{:02x}:{:02x}:{:02x}:{:02x}:{:02x}:{:02x}", b[0], b[1], b[2], b[3], b[4],
                     b[5]);
}

TEST(FixtureIdentity, EveryPhoneAgreesWithItself) {
  auto phones = loadPhones(sampleFixtures() / "phones");
  ASSERT_TRUE(phones) << phones.error().text();
  for (const Phone& p : *phones) {
    SCOPED_TRACE(p.folder.filename().string());
    if (!p.lockdown || p.services->ioregistry.empty()) continue;
    const plistx::Dictionary& root = p.lockdown->root;
    const std::string serial = text(&root, "SerialNumber");
    const auto& planes = p.services->ioregistry;

    const plistx::Dictionary* platform =
        findIORegistryEntry(planes, "", "", "IOPlatformExpertDevice");
    EXPECT_EQ(text(platform, "IOPlatformSerialNumber"), serial);
    if (const plistx::Dictionary* battery =
            findIORegistryEntry(planes, "", "", "AppleSmartBattery")) {
      const plistx::Value* data = plistx::find(*battery, "BatteryData");
      EXPECT_EQ(text(data ? plistx::Dict(*data) : nullptr, "Serial"), text(battery, "Serial"));
    }
    if (p.services->gestalt.contains("SerialNumber")) {
      EXPECT_EQ(text(&p.services->gestalt, "SerialNumber"), serial);
    }

    if (!p.services->sysCfg) continue;
    auto block = syscfg::Parse(*p.services->sysCfg);
    // ASSERT ends the test here, so phones after an unreadable block are not checked, while the
    // EXPECT comparisons let the loop go on.
    ASSERT_TRUE(block) << block.error().text();
    const auto& v = block->values;
    // The two placeholders tell an absent tag from one that is not text. Unlike "", "(absent)"
    // cannot equal a value that lockdown lacks too, so SrNm, Mod# and Regn are required.
    auto sys = [&](const char* tag) {
      auto it = v.find(tag);
      return it == v.end() ? std::string("(absent)") : syscfg::Text(it->second).value_or("(bytes)");
    };
    EXPECT_EQ(sys("SrNm"), serial);
    EXPECT_EQ(sys("Mod#"), text(&root, "ModelNumber"));
    EXPECT_EQ(sys("Regn"), text(&root, "RegionInfo"));
    // The board serial and the two addresses below are optional in a block, but must agree when
    // present.
    if (v.contains("MLB#")) {
      EXPECT_EQ(sys("MLB#"), text(&root, "MLBSerialNumber"));
    }
    for (auto [tag, key] :
         {std::pair{"WMac", "WiFiAddress"}, std::pair{"BMac", "BluetoothAddress"}}) {
      if (v.contains(tag)) {
        EXPECT_EQ(mac(v.at(tag)), text(&root, key)) << tag;
      }
    }
  }
}

}  // namespace
}  // namespace velkaro::devsim
