// The simulated phones' device services answered to the program's own service clients: the
// diagnostics relay (IORegistry lookups, "All", MobileGestalt with the factory block, the
// switched-off MobileGestalt of newer systems, a relay slow to open its port), the crash-report
// folders with their analytics logs, the app list in several replies, the profiles, and afc2.
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "device/open.h"
#include "lockdown/client.h"
#include "plistx/plist.h"
#include "services/afc.h"
#include "services/analytics.h"
#include "services/apps.h"
#include "services/availability.h"
#include "services/diagnostics.h"
#include "services/errors.h"
#include "services/profiles.h"
#include "syscfg/parse.h"
#include "syscfg/text.h"
#include "with_phones.h"

namespace velkaro::devsim {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::kAnna;
using testing::kBen;
using testing::kClara;

// Plays the client side against the simulator: a test pairs with one phone through open(), starts
// a service over the resulting lockdown client, and compares the answers with literals or with the
// fixture values that rootText() reads behind the protocol's back. A service object rides on the
// client it came from, so tests that close both close the service first. The small readers turn a
// missing or wrongly typed key into a plain value, so a bad answer shows up as a failed comparison
// with both sides printed.
std::string text(const plistx::Dictionary& d, const char* key) {
  const plistx::Value* v = plistx::find(d, key);
  return v ? plistx::String(*v).value_or("") : "";
}

// Gives -1 for a missing key or a value that is no integer, which cannot pass for the cycle count
// of 612 it is compared with.
std::int64_t number(const plistx::Dictionary& d, const char* key) {
  const plistx::Value* v = plistx::find(d, key);
  return v ? plistx::Int(*v).value_or(-1) : -1;
}

class DeviceServices : public testing::WithPhones {
 protected:
  // Pairing has to come before Open. A failed Open is recorded with EXPECT because ASSERT cannot
  // be used in a function that returns a value; the caller gets nullptr and must stop with its own
  // ASSERT_NE before using the client.
  std::unique_ptr<lockdown::Client> open(const testing::SamplePhone& p) {
    // Clara's fixture script reads "locked:2,pending:3,trusted", so she would not be trusted at
    // the first try. The default-constructed script replaces it, and this must happen before
    // pair() runs.
    if (p.deviceID == kClara.deviceID) lockdownOf(kClara).setPairingScript(PairingScript());
    lockdown::Pairing state;
    pair(p, state);
    auto client = device::Open(mux, p.deviceID, p.udid, "USB");
    EXPECT_TRUE(client) << client.error().text();
    return client ? std::move(*client) : nullptr;
  }
  // Reads the value from the phone the simulator has loaded, not through a client, so it is an
  // independent reference for what the services answer.
  std::string rootText(const testing::SamplePhone& p, const char* key) {
    const plistx::Value* v = sim().lockdown(p.udid)->phone().lockdown->rootValue(key);
    return v ? plistx::String(*v).value_or("") : "";
  }
};

TEST_F(DeviceServices, RelayFindsEntriesByPlaneNameAndClass) {
  auto client = open(kBen);
  ASSERT_NE(client, nullptr);
  auto relay = services::OpenDiagnostics(*client);
  ASSERT_TRUE(relay) << relay.error().text();

  struct Case {
    const char *plane, *name, *cls;
    const char* wantName;  // empty: the phone answers an empty entry
  };
  // An empty string leaves that criterion out. A plane alone gives its root, while a name without
  // a plane is still found: "product" matches with and without IODeviceTree. A plane also narrows
  // the search, so AppleSmartBattery is found by name alone but not within IODeviceTree.
  const Case cases[] = {
      {"", "", "AppleSmartBattery", "AppleSmartBattery"},
      {"", "AppleSmartBattery", "", "AppleSmartBattery"},
      {"IODeviceTree", "product", "", "product"},
      {"", "product", "", "product"},
      {"IODeviceTree", "", "", "device-tree"},
      {"IOService", "", "", "Root"},
      {"IODeviceTree", "sep", "", "sep"},  // below arm-io
      {"", "", "AppleMesaSEPDriver", "AppleMesaSEPDriver"},
      {"", "", "IOPMPowerSource", ""},  // real phones answer the superclass with nothing
      {"", "", "ApplePearlSEPDriver", ""},
      {"IODeviceTree", "AppleSmartBattery", "", ""},  // a service, not a device-tree node
      {"IOPower", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{}/{}/{}", c.plane, c.name, c.cls));
    auto entry = relay->IORegistry(c.plane, c.name, c.cls);
    // Finding nothing is a successful answer, so this must hold for the rows with an empty
    // wantName too.
    ASSERT_TRUE(entry) << entry.error().text();
    EXPECT_EQ(text(*entry, "IORegistryEntryName"), c.wantName);
    // text() also gives "" for an entry that merely lacks a name, so the entry itself is checked
    // to be empty.
    if (!*c.wantName) {
      EXPECT_THAT(*entry, IsEmpty());
    }
  }
  auto battery = relay->IORegistry("", "", "AppleSmartBattery").value();
  EXPECT_EQ(number(battery, "CycleCount"), 612);
  // The battery tells its serial at the top level and again inside BatteryData. The two are
  // compared with each other, so the fixture's serial can change without touching the test.
  EXPECT_EQ(text(*plistx::Dict(battery.at("BatteryData")), "Serial"), text(battery, "Serial"));
  auto platform = relay->IORegistry("", "", "IOPlatformExpertDevice").value();
  EXPECT_EQ(text(platform, "IOPlatformSerialNumber"), rootText(kBen, "SerialNumber"));

  auto all = relay->All();
  ASSERT_TRUE(all) << all.error().text();
  // "All" nests the gauge values under GasGauge, and they must give the same 612 cycles as the
  // registry lookup above.
  EXPECT_EQ(number(*plistx::Dict(all->at("GasGauge")), "CycleCount"), 612);
  EXPECT_TRUE(relay->Close());
  EXPECT_TRUE(client->Close());
}

TEST_F(DeviceServices, MobileGestaltGivesTheFactoryBlockThatAgreesWithLockdown) {
  auto client = open(kBen);
  ASSERT_NE(client, nullptr);
  auto relay = services::OpenDiagnostics(*client).value();
  // One unknown key is mixed in to show that it is left out of the answer and does not fail the
  // whole request.
  auto answer = relay.MobileGestalt({"SerialNumber", "ModelNumber", "SysCfg", "NoSuchKey"});
  ASSERT_TRUE(answer) << answer.error().text();
  EXPECT_EQ(text(*answer, "SerialNumber"), rootText(kBen, "SerialNumber"));
  EXPECT_FALSE(answer->contains("NoSuchKey"));
  const Bytes* raw = answer->at("SysCfg").get<Bytes>();
  ASSERT_NE(raw, nullptr);
  auto block = syscfg::Parse(*raw);
  ASSERT_TRUE(block) << block.error().text();
  // Nothing unread means that no listed entry lacked its value; Clara's shortened block below is
  // the opposite case.
  EXPECT_THAT(block->unread, IsEmpty());
  // A tag missing from the block makes at() throw, which fails the test; "?" stands for a value
  // that is there but is not text.
  auto sys = [&](const char* tag) { return syscfg::Text(block->values.at(tag)).value_or("?"); };
  EXPECT_EQ(sys("SrNm"), rootText(kBen, "SerialNumber"));
  EXPECT_EQ(sys("Mod#"), rootText(kBen, "ModelNumber"));
  EXPECT_EQ(sys("Regn"), rootText(kBen, "RegionInfo"));
  EXPECT_EQ(sys("MLB#"), rootText(kBen, "MLBSerialNumber"));
  auto battery = relay.IORegistry("", "", "AppleSmartBattery").value();
  // This holds for Ben's phone, not as a general rule: a repaired sample phone may carry a battery
  // that differs from its factory record.
  EXPECT_EQ(sys("Batt"), text(battery, "Serial"));
  // The block keeps the address as raw bytes while lockdown gives text. The 02x format keeps
  // leading zeros, so a byte 0x0a becomes "0a" and not "a".
  const Bytes& wifi = block->values.at("WMac");
  EXPECT_EQ(fmt::format("{:02x}:{:02x}:{:02x}:{:02x}:{:02x}:{:02x}", wifi[0], wifi[1], wifi[2],
                        wifi[3], wifi[4], wifi[5]),
            rootText(kBen, "WiFiAddress"));
  EXPECT_TRUE(relay.Close());
}

TEST_F(DeviceServices, NewerSystemsSwitchMobileGestaltOffAndHandOutOnlyTheBlockHeader) {
  // Clara's relay runs in TLS and her phone is on iOS 17.4.1.
  auto client = open(kClara);
  ASSERT_NE(client, nullptr);
  auto relay = services::OpenDiagnostics(*client).value();
  auto answer = relay.MobileGestalt({"SerialNumber", "SysCfg"});
  // The refusal covers the whole request, including SerialNumber, which Ben's phone answers.
  ASSERT_FALSE(answer);
  EXPECT_TRUE(is(answer.error(), services::ErrGestaltDisabled)) << answer.error().text();
  // A refusal is still an answer, so the connection stays usable, and the registry lookup that
  // follows goes over the same relay.
  EXPECT_FALSE(relay.Broken());
  EXPECT_TRUE(relay.IORegistry("", "", "AppleSmartBattery"));
  EXPECT_TRUE(relay.Close());

  // Her block, were it handed out, holds its header and entry table alone.
  std::ifstream in(sim().phones()[2].folder / "diagnostics" / "syscfg.bin", std::ios::binary);
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto block = syscfg::Parse(bytes).value();
  EXPECT_EQ(syscfg::Text(block.values.at("SrNm")), rootText(kClara, "SerialNumber"));
  // Parsing a block without its data part succeeds: SrNm can still be read, and tags whose values
  // are not there are listed as unread. A superset is enough, so further unread tags do not fail
  // the test.
  EXPECT_THAT(block.unread, ::testing::IsSupersetOf({"Batt", "BCMS", "FCMS", "MtSN"}));
}

TEST_F(DeviceServices, AnalyticsBatteryFromTheNewestLogThatHasIt) {
  auto client = open(kAnna);
  ASSERT_NE(client, nullptr);
  auto found = services::ReadAnalyticsBattery(*client);
  // Err is optional even when no battery was found, so it is tested before its text is printed.
  ASSERT_TRUE(found.Battery) << (found.Err ? found.Err->text() : "");
  EXPECT_EQ(found.Battery->File, "/Analytics/Analytics-2024-06-20-031522.ips.ca.synced");
  EXPECT_EQ(found.Battery->Values.at("CycleCount"), 214);
  EXPECT_EQ(found.Battery->Values.at("MaximumCapacityPercent"), 91);
  EXPECT_EQ(found.Scan.MoveErr, "");
  // The aggregated log is newer but holds no battery records.
  EXPECT_THAT(found.Scan.Read, ElementsAre("/Analytics/log-aggregated-2024-06-20-032001.ips",
                                           "/Analytics/Analytics-2024-06-20-031522.ips.ca.synced"));
  EXPECT_THAT(found.Scan.Listing.at("/"),
              ElementsAre("Analytics", "JetsamEvent-2024-06-18-101532.ips", "Retired"));
  // The total is independent of how many logs were opened: four here, of which two were read,
  // because the search ended at the first log with battery records.
  EXPECT_EQ(found.Scan.Total.at("/Analytics"), 4);
  EXPECT_EQ(found.Scan.Total.at("/Retired"), 1);
  EXPECT_TRUE(client->Close());
}

TEST_F(DeviceServices, FileConduitServesSizesTimesContentsAndStatusAnswers) {
  auto client = open(kAnna);
  ASSERT_NE(client, nullptr);
  auto afc = services::NewAFC(client->OpenService("com.apple.crashreportcopymobile").value());
  const std::string log = "/Analytics/Analytics-2024-06-20-031522.ips.ca.synced";
  auto info = afc.Stat(log);
  ASSERT_TRUE(info) << info.error().text();
  EXPECT_EQ(info->Size, 612'000u);
  EXPECT_FALSE(info->IsDir);
  // The time agrees with the stamp in the file name: 2024-06-20 is day 19,894 since 1970, or
  // 1,718,841,600 seconds, and 03:15:22 adds 11,722.
  EXPECT_EQ(std::chrono::system_clock::to_time_t(info->Modified), 1718853322);  // 03:15:22Z
  EXPECT_TRUE(afc.Stat("/Retired").value().IsDir);

  // The limit of 1 GiB is far above the file's size. It is not an exact cut: the read with a limit
  // of 1 further down still returns all 612,000 bytes.
  auto contents = afc.ReadFile(log, 1u << 30);
  ASSERT_TRUE(contents) << contents.error().text();
  EXPECT_EQ(contents->size(), 612'000u);
  const std::string_view body = asChars(*contents);
  EXPECT_TRUE(body.starts_with("{\"bug_type\":\"211\"")) << body.substr(0, 80);
  EXPECT_NE(body.find("\"last_value_CycleCount\":214"), std::string_view::npos);
  EXPECT_TRUE(body.ends_with("}\n"));
  // A read that stops at the limit still closes its handle (checked when the conduit ends).
  EXPECT_EQ(afc.ReadFile(log, 1).value().size(), 612'000u);

  auto missing = afc.Stat("/Analytics/nothing.ips");
  ASSERT_FALSE(missing);
  // The cast gives null for another kind of error, so this tells a status sent by the phone from a
  // failure of the connection.
  const auto* status = as<services::AFCError>(missing.error());
  ASSERT_NE(status, nullptr) << missing.error().text();
  EXPECT_EQ(status->Code, 8u);
  // An error status leaves the conduit in step, and the ReadDir that follows relies on it.
  EXPECT_FALSE(afc.Broken());
  EXPECT_THAT(afc.ReadDir("/Retired").value(),
              ElementsAre("Analytics-2024-06-12-030955.ips.ca.synced"));
  afc.Close();
  EXPECT_TRUE(client->Close());
}

TEST_F(DeviceServices, AppsArriveInSeveralRepliesWithTheAskedAttributes) {
  auto client = open(kBen);
  ASSERT_NE(client, nullptr);
  // Pairing and opening have already used exchanges, so the count is taken as a difference around
  // ListApps alone.
  const std::uint64_t before = sim().exchangeCount();
  auto listing = services::ListApps(*client);
  const std::uint64_t exchanges = sim().exchangeCount() - before;
  ASSERT_FALSE(listing.Err) << listing.Err->text();
  // With ten to a batch, 24 apps arrive as 10, 10 and 4, which is where the three batch replies
  // counted below come from.
  ASSERT_EQ(listing.Apps.size(), 24u);
  // StartService, the multiplexer's Connect, three batches of ten and "Complete".
  EXPECT_EQ(exchanges, 6u);
  // An unknown bundle ID gives a default App, so a missing app fails the comparison instead of
  // dereferencing end().
  auto app = [&](std::string_view id) {
    auto it = std::find_if(listing.Apps.begin(), listing.Apps.end(),
                           [&](const services::App& a) { return a.BundleID == id; });
    return it == listing.Apps.end() ? services::App{} : *it;
  };
  EXPECT_EQ(app("org.coolstar.SileoStore").Name, "Sileo");
  EXPECT_EQ(app("com.apple.Preferences").Name, "Settings");  // empty display name
  // DiskUsage is the sum of two sizes, here 1,559,232,512 bytes, which still fits the int
  // arithmetic of the literals.
  EXPECT_EQ(app("net.whatsapp.WhatsApp").DiskUsage, 248'512'512 + 1'310'720'000);
  EXPECT_EQ(app("net.whatsapp.WhatsApp").Type, "User");
  EXPECT_TRUE(client->Close());
}

TEST_F(DeviceServices, ProfilesAndCloudConfiguration) {
  auto client = open(kClara);
  ASSERT_NE(client, nullptr);
  auto mc = services::ReadMC(*client);
  ASSERT_TRUE(mc) << mc.error().text();
  ASSERT_EQ(mc->Profiles.size(), 2u);
  EXPECT_EQ(mc->Profiles[0].Identifier, "com.example.wifi.office");
  EXPECT_EQ(mc->Profiles[0].DisplayName, "Office Wi-Fi");
  EXPECT_EQ(mc->Profiles[0].Organization, "Example Corp");
  EXPECT_FALSE(mc->Profiles[0].IsMDM);
  EXPECT_FALSE(mc->Cloud);  // never enrolled: an empty cloud configuration
  EXPECT_EQ(text(mc->RawProfiles, "Status"), "Acknowledged");
  EXPECT_TRUE(client->Close());

  auto anna = open(kAnna);
  ASSERT_NE(anna, nullptr);
  // A phone without profiles gives an empty list, not an error; value() would throw on one.
  EXPECT_THAT(services::ReadMC(*anna).value().Profiles, IsEmpty());
  EXPECT_TRUE(anna->Close());
}

TEST_F(DeviceServices, Afc2OnlyWhereTheJailbreakAllowsIt) {
  for (auto [phone, want] : {std::pair{kBen, true}, std::pair{kClara, false}}) {
    SCOPED_TRACE(phone.udid);
    auto client = open(phone);
    ASSERT_NE(client, nullptr);
    auto available = services::ServiceAvailable(*client, "com.apple.afc2");
    ASSERT_TRUE(available) << available.error().text();
    // There are two layers: the outer result says whether the question was answered, the inner one
    // is the answer. Clara's refusal is therefore a success holding false.
    EXPECT_EQ(*available, want);
    EXPECT_TRUE(client->Close());
  }
}

}  // namespace
}  // namespace velkaro::devsim
