#include "inspect/analysis/raw_groups.h"

#include <gtest/gtest.h>

#include "inspect/record/id_mark.h"
#include "phone_fixture.h"

namespace velkaro::inspect {
namespace {

using plistx::Dictionary;

std::vector<std::string> sources(const std::vector<RawGroup>& groups) {
  std::vector<std::string> out;
  for (const RawGroup& g : groups) out.push_back(g.Source);
  return out;
}

std::vector<std::string> labels(const RawGroup& g) {
  std::vector<std::string> out;
  for (const Field& f : g.Items) out.push_back(f.Label);
  return out;
}

RawData everything() {
  RawData r;
  r.Root = Dictionary{{"SerialNumber", "F2LXK0ABCDEF"}, {"ActivationState", "Activated"}};
  r.Domains["com.apple.mobile.battery"] = Dictionary{{"BatteryCurrentCapacity", 81}};
  r.Domains["com.apple.disk_usage"] = Dictionary{{"TotalDiskCapacity", 5}};
  r.Domains["com.apple.fmip"] = Dictionary{};  // read but empty: no group
  r.BatteryReg = Dictionary{{"CycleCount", 512}};
  r.PlatformReg = Dictionary{{"model", testing::bytes("iPhone14,5")}};
  r.Gestalt = Dictionary{{"DeviceColor", "1"}};
  r.SysCfg = std::map<std::string, Bytes>{{"SrNm", testing::bytes("F2LXK0ABCDEF")},
                                          {"CLHS", Bytes{0, 1, 2}}};
  r.DiagAll = Dictionary{{"GasGauge", Dictionary{{"CycleCount", 512}}}};
  r.Parts["storage"] = Dictionary{{"Model Number", "APPLE SSD"}};
  r.Parts["camera"] = Dictionary{{"BackCameraModuleSerialNumString", "DN8"}};
  r.Analytics = services::AnalyticsBattery{"/Analytics/Analytics-2024-03-17-102030.ips.ca.synced",
                                           testing::day(2024, 3, 17) + std::chrono::hours(10) +
                                               std::chrono::minutes(20) + std::chrono::seconds(30),
                                           {{"MaximumCapacityPercent", 88}, {"CycleCount", 512}}};
  r.AnalyticsScan = services::AnalyticsScan{"mover refused",
                                            {{"/Analytics", {"a.ips", "b.ips"}}, {"/", {}}},
                                            {{"/Analytics", 250}, {"/", 0}},
                                            {"/Analytics/a.ips", "/Analytics/b.ips"}};
  r.AnalyticsErr = Error("no battery records");
  r.MC.emplace();
  r.MC->Cloud = Dictionary{{"IsSupervised", true}};
  r.MC->RawProfiles = Dictionary{{"OrderedIdentifiers", plistx::Array{"a"}}};
  return r;
}

TEST(BuildRaw, GroupsInTheirFixedOrder) {
  EXPECT_EQ(
      sources(buildRaw("en", everything())),
      (std::vector<std::string>{
          "lockdown", "com.apple.disk_usage", "com.apple.mobile.battery", "IORegistry · battery",
          "IORegistry · platform", "MobileGestalt", "SysCfg", "diagnostics · All",
          "IORegistry · part · camera", "IORegistry · part · storage", "Analytics log · battery",
          "Analytics log · search", "MCInstall · cloud configuration", "MCInstall · profiles"}));
  EXPECT_EQ(buildRaw("en", RawData{}).size(), 0u);
}

TEST(BuildRaw, ValuesAsTheirText) {
  const auto groups = buildRaw("en", everything());
  const RawGroup& lockdown = groups[0];
  ASSERT_EQ(lockdown.Items.size(), 2u);
  EXPECT_EQ(lockdown.Items[0].Label, "ActivationState");
  EXPECT_EQ(lockdown.Items[1].Value, markId(IdKind::Serial, "F2LXK0ABCDEF"));
  const RawGroup& syscfg = groups[6];
  EXPECT_EQ(labels(syscfg), (std::vector<std::string>{"CLHS", "SrNm"}));
  EXPECT_EQ(syscfg.Items[0].Value, "000102");
  EXPECT_EQ(syscfg.Items[1].Value, markId(IdKind::Serial, "F2LXK0ABCDEF"));
  EXPECT_EQ(groups[7].Items[0].Value, "{CycleCount: 512}");
}

TEST(BuildRaw, AnalyticsGroupsSortedByTheirLocalisedLabels) {
  const auto en = buildRaw("en", everything());
  const RawGroup& battery = en[10];
  EXPECT_EQ(labels(battery), (std::vector<std::string>{"(date)", "(file)", "last_value_CycleCount",
                                                       "last_value_MaximumCapacityPercent"}));
  EXPECT_EQ(battery.Items[0].Value, "2024-03-17T10:20:30Z");
  EXPECT_EQ(battery.Items[3].Value, "88");
  const RawGroup& search = en[11];
  EXPECT_EQ(labels(search),
            (std::vector<std::string>{"(crashreportmover)", "(result)", "directory /",
                                      "directory /Analytics", "read"}));
  EXPECT_EQ(search.Items[1].Value, "no battery records");
  EXPECT_EQ(search.Items[2].Value, "0 entries: ");
  EXPECT_EQ(search.Items[3].Value, "250 entries: a.ips, b.ips");
  EXPECT_EQ(search.Items[4].Value, "/Analytics/a.ips, /Analytics/b.ips");

  // German labels sort differently: "(Datei)" before "(Datum)", "gelesen" after the folders.
  const auto de = buildRaw("de", everything());
  EXPECT_EQ(labels(de[10])[0], "(Datei)");
  EXPECT_EQ(labels(de[11]).back(), "gelesen");
}

}  // namespace
}  // namespace velkaro::inspect
