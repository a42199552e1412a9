// The diagnostics stage against a scripted relay: where the battery's registry entry is found
// (recent systems answer the power-source class with nothing), which camera class counts, and
// how the factory block moves out of the MobileGestalt answer.
#include "inspect/collect/collect_diagnostics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "../syscfg/block_builder.h"
#include "collect_sim.h"
#include "inspect/collect/collect.h"
#include "inspect/record/error_text.h"
#include "plistx/plist.h"
#include "syscfg/parse.h"

namespace velkaro::inspect {
namespace {

using plistx::Dictionary;
using testing::kAnna;

// A relay that answers IORegistry queries from a table keyed by "name/class" ("fail" as the
// value's only key makes the query fail), MobileGestalt with a fixed answer and "All" with
// nothing.
class ScriptedRelay {
 public:
  // A query by class alone is looked up as "/IOPMPowerSource" and one by name alone as
  // "AppleSmartBattery/", so the slash is part of every key. Tests fill this table and `gestalt`
  // before a run starts, because `serve` reads both without the lock.
  std::map<std::string, Dictionary> registry;
  Dictionary gestalt;

  // Answers one framed request with one framed reply until Goodbye, a failed read or a failed
  // write ends the connection.
  void serve(Stream& s) {
    while (auto request = plistx::ReadFramed(s)) {
      const std::string name = text(*request, "Request");
      Dictionary reply;
      if (name == "Goodbye") {
        (void)plistx::WriteFramed(s, Dictionary{{"Status", "Success"}});
        return;
      }
      if (name == "IORegistry") {
        const std::string key = text(*request, "EntryName") + "/" + text(*request, "EntryClass");
        {
          std::lock_guard lock(mu);
          asked.push_back(key);
        }
        // Looked up with find, so an unknown key adds nothing to the table. It gets a successful
        // reply holding an empty dictionary, just like a key that is set to {}.
        auto it = registry.find(key);
        if (it != registry.end() && it->second.contains("fail"))
          reply = {{"Status", "Failure"}};
        else
          reply = success("IORegistry", it == registry.end() ? Dictionary{} : it->second);
      } else if (name == "MobileGestalt") {
        // The status goes into a copy, so `gestalt` stays as the test set it and later requests
        // start from the same answer.
        Dictionary answer = gestalt;
        answer["Status"] = "Success";
        reply = success("MobileGestalt", answer);
      } else {
        reply = {{"Status", "Success"}, {"Diagnostics", Dictionary{}}};
      }
      if (!plistx::WriteFramed(s, reply)) return;
    }
  }

  std::vector<std::string> queries() {
    std::lock_guard lock(mu);
    return asked;
  }

 private:
  // A missing key and a value that is not a string both read as "", which is what leaves one side
  // of the slash empty in a registry key.
  static std::string text(const Dictionary& d, const std::string& key) {
    auto it = d.find(key);
    const auto* s = it == d.end() ? nullptr : it->second.get<std::string>();
    return s ? *s : "";
  }
  static Dictionary success(const std::string& what, Dictionary value) {
    return {{"Status", "Success"}, {"Diagnostics", Dictionary{{what, std::move(value)}}}};
  }

  // Guards `asked` only, which `serve` appends to while a test may call `queries`.
  std::mutex mu;
  std::vector<std::string> asked;
};

class CollectDiagnostics : public testing::WithSampleFixtures {
 protected:
  void SetUp() override {
    WithSampleFixtures::SetUp();
    // The handler refers to the fixture's one relay, so whatever a test body puts into the tables
    // later is what the phone answers.
    sim().provideService("com.apple.mobile.diagnostics_relay",
                         [this](const devsim::Phone&, Stream& s) { relay.serve(s); });
    pair(kAnna);
  }
  ScriptedRelay relay;
};

const Dictionary kFail{{"fail", true}};
const Dictionary kGauge{{"CycleCount", 412}, {"DesignCapacity", 3227}};

TEST_F(CollectDiagnostics, BatteryFromEitherQuery) {
  struct Case {
    std::string name;
    // An absent value is never put into the table, so the relay's lookup misses and the reply is
    // empty.
    std::optional<Dictionary> powerSource, smartBattery;  // absent: an empty answer
    std::optional<Dictionary> want;
    std::string error;  // the StepReadBattery line, if any
  };
  // The first case gives the gauge entry other contents than the power source, so the comparison
  // shows which of the two answers was taken.
  const std::vector<Case> cases = {
      {"power source has it", kGauge, Dictionary{{"Other", 1}}, kGauge, ""},
      {"empty power source leads on to the gauge entry", std::nullopt, kGauge, kGauge, ""},
      {"a failed first query is no error when the second finds it", kFail, kGauge, kGauge, ""},
      {"two empty answers: no battery entry, no error", std::nullopt, std::nullopt, std::nullopt,
       ""},
      {"a failure and nothing found: the first failure is recorded", kFail, std::nullopt,
       std::nullopt, "Reading the battery failed: diagnostics IORegistry: status \"Failure\""},
      {"both failed: the first failure is recorded", kFail, kFail, std::nullopt,
       "Reading the battery failed: diagnostics IORegistry: status \"Failure\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The relay outlives each case; without this an entry of the previous case would still be
    // answered.
    relay.registry.clear();
    if (c.powerSource) relay.registry["/IOPMPowerSource"] = *c.powerSource;
    if (c.smartBattery) relay.registry["AppleSmartBattery/"] = *c.smartBattery;
    auto record = CollectInfo(opener(kAnna));
    ASSERT_TRUE(record) << record.error().text();
    // An absent `want` equals only an absent record, so storing an empty dictionary would fail
    // here.
    EXPECT_EQ(record->BatteryReg, c.want);
    // The lines are joined with no separator, so a second error would break the match even with
    // the same text. That is how the case where both queries fail demands a single record.
    std::string lines;
    for (const auto& e : record->Errors) lines += ErrorText("en", e.error());
    EXPECT_EQ(lines, c.error);
  }
}

// The camera answers only under an older class name; the newer classes before it answer with
// nothing. The factory block arrives inside the MobileGestalt answer.
TEST_F(CollectDiagnostics, CameraByFirstClassWithPropertiesAndTheFactoryBlock) {
  const Dictionary camera{{"CameraSerialNumber", "DN8123"}};
  relay.registry["/AppleH16CamIn"] = {};
  relay.registry["/AppleH13CamIn"] = camera;
  // Holds a different serial number, so a run that went on to this class and took its answer would
  // also fail the camera comparison.
  relay.registry["/AppleH12CamIn"] = {{"CameraSerialNumber", "never asked"}};
  relay.registry["product/"] = {{"product-name", "iPhone 13"}};
  relay.registry["/IOPMPowerSource"] = kGauge;
  relay.gestalt = {
      {"SerialNumber", "F2LXK0AAPLJ1"},
      {"SysCfg", syscfg::testing::BlockBuilder(2)
                     .inlineEntry("SrNm", "F2LXK0AAPLJ1")
                     .pointer("Batt", 12, 4096)
                     .bytes},
  };

  // The full run is needed, since the short one reads neither MobileGestalt nor the camera.
  auto record = Collect(opener(kAnna), nullptr);
  ASSERT_TRUE(record) << record.error().text();
  EXPECT_EQ(record->Parts.at("camera"), camera);
  EXPECT_EQ(record->Parts.at("product"), relay.registry["product/"]);
  EXPECT_FALSE(record->Parts.contains("display")) << "empty answers are no part";
  const auto asked = relay.queries();
  EXPECT_EQ(std::count(asked.begin(), asked.end(), "/AppleH12CamIn"), 0)
      << "classes after the one that answered are not asked";

  // Exact equality: besides SysCfg, the Status that the relay puts inside the answer must be gone
  // too.
  EXPECT_EQ(record->Gestalt, (Dictionary{{"SerialNumber", "F2LXK0AAPLJ1"}}));
  ASSERT_TRUE(record->SysCfg.has_value());
  EXPECT_TRUE(record->SysCfg->contains("SrNm"));
  EXPECT_FALSE(record->SysCfg->contains("Batt"));
  EXPECT_EQ(record->SysCfgUnread, std::vector<std::string>{"Batt"})
      << "a tag whose data lies outside the block is kept as not read";
}

// Calls `readSysCfg` directly on a hand-made record, with no phone or relay involved.
TEST(CollectSysCfg, OnlyBytesAreTakenOutAndParsed) {
  struct Case {
    std::string name;
    std::optional<plistx::Value> sysCfg;
    // Whether the key remains in Gestalt, whether SysCfg is set and whether SysCfgErr is set.
    // Bytes {1, 2, 3} give false, false, true: they are taken out although parsing fails.
    bool keyStays, parsed, failed;
  };
  const Bytes block = syscfg::testing::BlockBuilder(1).inlineEntry("Mod#", "MLPF3").bytes;
  const std::vector<Case> cases = {
      {"a block", plistx::Value(block), false, true, false},
      {"bytes that are no block", plistx::Value(Bytes{1, 2, 3}), false, false, true},
      {"a string is left alone", plistx::Value("gfCS"), true, false, false},
      {"no key", std::nullopt, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RawData r;
    r.Gestalt = Dictionary{{"HWModelStr", "D63AP"}};
    if (c.sysCfg) (*r.Gestalt)["SysCfg"] = *c.sysCfg;
    readSysCfg(r);
    EXPECT_EQ(r.Gestalt->contains("SysCfg"), c.keyStays);
    EXPECT_EQ(r.SysCfg.has_value(), c.parsed);
    EXPECT_EQ(r.SysCfgErr.has_value(), c.failed);
    if (c.failed) {
      EXPECT_TRUE(is(*r.SysCfgErr, syscfg::ErrNotSysCfg)) << r.SysCfgErr->text();
    }
  }
}

}  // namespace
}  // namespace velkaro::inspect
