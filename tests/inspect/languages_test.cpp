// Every text of a busy report, in every language, is a formatted message: no bare catalogue key
// and no placeholder left unfilled.
#include <gtest/gtest.h>
#include <re2/re2.h>

#include "inspect/analysis/analyze.h"
#include "inspect/analysis/parts.h"
#include "locales/locales.h"
#include "phone_fixture.h"

namespace velkaro::inspect {
namespace {

using namespace testing;
using plistx::Dictionary;

// The base phone with something to say in every group.
RawData busyPhone() {
  // The changes start from the complete base phone, so its other checks still run and add their
  // texts.
  RawData r = basePhone();
  r.Root["ModelNumber"] = "FWLT2";
  // This region contradicts the false ChinaBrick set below, which brings out the text for
  // inconsistent regions.
  r.Root["RegionInfo"] = "CH/A";
  r.Root["ReleaseType"] = "Internal";
  r.Root["BuildVersion"] = "22A5282m";
  r.Root["BrickState"] = true;
  // Four digits are too few for an IMEI, so the second one gives the message that states both
  // lengths.
  r.Root["InternationalMobileEquipmentIdentity2"] = "1234";
  r.Root["SIMStatus"] = "kCTSIMSupportSIMStatusPINLocked";
  r.Root["NonVolatileRAM"] = Dictionary{{"boot-args", "-v"}};
  r.Domains.erase("com.apple.fmip");
  r.Domains["com.apple.mobile.software_behavior"]["ChinaBrick"] = false;
  r.Domains["com.apple.PurpleBuddy"]["SetupDone"] = false;
  r.Domains["com.apple.security.mac.amfi"]["DeveloperModeStatus"] = true;
  r.AFC2 = true;
  r.Apps.push_back({"com.saurik.Cydia", "Cydia", "1", "System", 0});
  r.MC->Cloud = Dictionary{{"OrganizationName", "Acme"}};
  // The second profile has neither name nor organization, so texts that mention them must cope
  // with empty values.
  r.MC->Profiles = {{"com.mdm", "MDM", "Acme", true, true}, {"com.wifi", "", "", false, false}};
  (*r.BatteryReg)["CycleCount"] = 120;
  // The registry loses its capacity figure, while the analytics log below still reports 77. The
  // cycle counts differ as well: 120 in the registry, 130 in the diagnostics and 480 in the log.
  r.BatteryReg->erase("MaximumCapacityPercent");
  r.DiagAll = Dictionary{{"GasGauge", Dictionary{{"CycleCount", 130}}}};
  r.Analytics = services::AnalyticsBattery{
      "log", day(2026, 3, 1), {{"CycleCount", 480}, {"MaximumCapacityPercent", 77}}};
  (*r.SysCfg)["LCM#"] = bytes("PANEL1+X");
  (*r.SysCfg)["WMac"] = Bytes{1, 2, 3, 4, 5, 6};
  r.SysCfgUnread = {"MtSN"};
  r.Parts["pearl"]["PearlSelfTestResult"] = 3;
  r.Parts["camera"]["BackCameraModuleSerialNumString"] = "DNM9301AAAAA";
  // This panel serial differs from the "LCM#" entry in the factory record above, so the two
  // sources disagree about the display.
  r.Parts["product"] = Dictionary{{"raw-panel-serial-number", "PANEL2+Y"}};
  r.Errors.push_back({StepReadDomain, "com.apple.mobile.backup", Error("closed")});
  return r;
}

TEST(AnalyzeLanguages, EveryTextIsFormatted) {
  // The catalogue has to be loaded before the first report is made, and the test stops here if it
  // cannot be.
  ASSERT_TRUE(locales::Load());
  // Matches a text that is nothing but one camel-case word, as catalogue keys are. "iPhone" alone
  // would match too, but "iPhone 11" does not because of the blank.
  const RE2 bareKey(R"(^[a-z]+[A-Z][A-Za-z0-9]*$)");
  // Finds "{name}" as well as the start of a form with options, such as "{count, plural", anywhere
  // in a text.
  const RE2 placeholder(R"(\{[a-zA-Z]+[,}])");
  for (const std::string lang : {"en", "de", "zh-Hans"}) {
    SCOPED_TRACE(lang);
    const RawData raw = busyPhone();
    const Report r = Analyze(raw, analysisTime(), lang);
    std::vector<std::string> texts = r.Manual;
    texts.insert(texts.end(), r.Errors.begin(), r.Errors.end());
    for (const Check& c : r.Checks)
      for (const auto* s : {&c.Category, &c.Title, &c.Value, &c.Detail, &c.Short})
        texts.push_back(*s);
    for (const auto& a : r.Apps) texts.push_back(a.Reason);
    const auto v = r.Verdict();
    texts.push_back(v.Text);
    for (const auto& c : r.CategoryStatuses()) texts.push_back(c.Name);
    // The section is built straight from the raw record, as it is not taken from the report. Only
    // its labels are tested, not the values beside them.
    const auto section = partsSection(lang, raw, r.Battery, "iPhone12,1");
    ASSERT_TRUE(section);
    for (const auto& f : section->Fields) texts.push_back(f.Label);
    EXPECT_EQ(v.Status, Status::Fail);
    // A lower bound keeps the loops below from passing on a report with hardly any texts.
    EXPECT_GT(r.Checks.size(), 30u);
    for (const auto& t : texts) {
      EXPECT_FALSE(RE2::FullMatch(t, bareKey)) << t;
      EXPECT_FALSE(RE2::PartialMatch(t, placeholder)) << t;
    }
  }
}

}  // namespace
}  // namespace velkaro::inspect
