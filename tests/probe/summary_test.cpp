// Summary: the three sections' layouts, the value limit, and hits only from answers that carry
// an IORegistry dictionary.
#include "probe/summary.h"

#include <gtest/gtest.h>

namespace velkaro::probe {
namespace {

using plistx::Dictionary;

Dictionary answer(Dictionary registry) {
  return {{"Status", "Success"}, {"Diagnostics", Dictionary{{"IORegistry", std::move(registry)}}}};
}

TEST(Summary, Layout) {
  Report report;
  report.Keys = {
      {"lockdown", "SysCfg", "missing", {}},
      {"lockdown", "BatterySerialNumber", "ok", "F5D1234"},
      {"lockdown", "NANDType", "error: lockdown GetValue: \"InvalidRequest\"", {}},
      {"MobileGestalt", "*", "error: MobileGestalt queries are disabled on this iOS version", {}},
  };
  report.Queries = {
      {{"", "", "AppleSmartBattery"},
       "Success",
       3,
       answer({{"IORegistryEntryName", "AppleSmartBattery"},
               {"BatterySerialNumber", "F5D1234"},
               {"CycleCount", 412}})},
      {{"IODeviceTree", "chosen", ""}, "Failure", 0, {{"Status", "Failure"}}},
      {{"", "pearl", ""}, "error: i/o timeout", 0, {}},
  };
  const std::string want =
      "== Keys\n"
      "lockdown       SysCfg                                     missing\n"
      "lockdown       BatterySerialNumber                        ok = F5D1234\n"
      "lockdown       NANDType                                   error: lockdown GetValue: "
      "\"InvalidRequest\"\n"
      "MobileGestalt  *                                          error: MobileGestalt queries "
      "are disabled on this iOS version\n"
      "\n"
      "== Queries\n"
      "class=AppleSmartBattery                       Success              3 properties\n"
      "plane=IODeviceTree name=chosen                Failure              0 properties\n"
      "name=pearl                                    error: i/o timeout   0 properties\n"
      "\n"
      "== Fields that look like serial numbers or factory configuration\n"
      "[class=AppleSmartBattery] /AppleSmartBattery/BatterySerialNumber = F5D1234\n";
  EXPECT_EQ(Summary(report, kSummaryValueLimit), want);
}

TEST(Summary, LongValuesAreCutByCharacters) {
  const std::string longValue = std::string(299, 'x') + "äb";  // 301 characters
  Report report;
  report.Keys = {{"MobileGestalt", "SysCfgDict", "ok", longValue}};
  report.Queries = {{{"", "syscfg", ""}, "Success", 1, answer({{"SerialBlob", longValue}})}};
  const std::string cut = std::string(299, 'x') + "ä…";
  std::string text = Summary(report, 300);
  EXPECT_NE(text.find("SysCfgDict" + std::string(32, ' ') + " ok = " + cut + "\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("[name=syscfg] /SerialBlob = " + cut + "\n"), std::string::npos) << text;
  // A value at the limit is whole.
  report.Keys = {{"MobileGestalt", "SysCfgDict", "ok", std::string(300, 'y')}};
  EXPECT_NE(Summary(report, 300).find("ok = " + std::string(300, 'y') + "\n"), std::string::npos);
}

TEST(Summary, HitsOnlyFromRegistryDictionaries) {
  Report report;
  report.Queries = {
      {{"", "a", ""}, "Success", 0, {{"Status", "Success"}, {"SerialNumber", "top level"}}},
      {{"", "b", ""},
       "Success",
       0,
       {{"Diagnostics", Dictionary{{"IORegistry", plistx::Array{Dictionary{{"Sn", 1}}}}}}}},
  };
  std::string text = Summary(report, 300);
  EXPECT_TRUE(text.ends_with("== Fields that look like serial numbers or factory configuration\n"))
      << text;
}

}  // namespace
}  // namespace velkaro::probe
