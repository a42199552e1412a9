#include "inspect/analysis/battery.h"

#include <gtest/gtest.h>

#include "inspect/analysis/analyze.h"
#include "locales/messages.h"
#include "phone_fixture.h"

namespace velkaro::inspect {
namespace {

using namespace testing;
using plistx::Dictionary;

// Built without the catalogue: formatting waits until a test runs, after static set-up.
const locales::Messages m{"en"};

void log(RawData& r, TimePoint date, std::map<std::string, std::int64_t> values) {
  r.Analytics = services::AnalyticsBattery{"/Analytics/log.ips.ca.synced", date, std::move(values)};
}

TEST(ParseBattery, CapacityKeysAndSources) {
  struct Case {
    const char* name;
    std::optional<Dictionary> reg;
    std::optional<Dictionary> diagAll;
    bool hasMax;
    std::int64_t max;
    double health;
  };
  const Case cases[] = {
      {"raw max when nominal is 0; MaxCapacity 100 is a percentage",
       Dictionary{{"DesignCapacity", 3000},
                  {"NominalChargeCapacity", 0},
                  {"AppleRawMaxCapacity", 2950},
                  {"MaxCapacity", 100}},
       std::nullopt, true, 2950, 2950.0 * 100 / 3000},
      {"only a percentage", Dictionary{{"DesignCapacity", 3000}, {"MaxCapacity", 100}},
       std::nullopt, false, 0, 0},
      {"keys inside BatteryData",
       Dictionary{{"BatteryData", Dictionary{{"DesignCapacity", 2000}, {"MaxCapacity", 1900}}}},
       std::nullopt, true, 1900, 95},
      {"gas gauge without registry", std::nullopt,
       Dictionary{{"GasGauge", Dictionary{{"DesignCapacity", 2000}, {"FullChargeCapacity", 1500}}}},
       true, 1500, 75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawData raw;
    raw.BatteryReg = c.reg;
    raw.DiagAll = c.diagAll;
    auto b = parseBattery(raw);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->HasMax, c.hasMax);
    EXPECT_EQ(b->MaxCapacity, c.max);
    EXPECT_DOUBLE_EQ(b->HealthPercent, c.health);
  }
}

TEST(ParseBattery, LockdownDomainOrNothing) {
  RawData raw;
  EXPECT_FALSE(parseBattery(raw));
  raw.Domains["com.apple.mobile.battery"] =
      Dictionary{{"BatteryCurrentCapacity", 57}, {"BatteryIsCharging", true}};
  auto b = parseBattery(raw);
  ASSERT_TRUE(b);
  EXPECT_TRUE(b->HasCurrentLevel);
  EXPECT_EQ(b->CurrentPercent, 57);
  EXPECT_TRUE(b->IsCharging);
  EXPECT_FALSE(b->HasCycleCount);
}

TEST(BatteryHealth, GaugeThenLogThenCapacity) {
  Battery b;
  b.HealthPercent = 70;
  EXPECT_EQ(b.Health(), 70);
  b.LogHealth = 82;
  EXPECT_EQ(b.Health(), 82);
  b.SystemHealth = 91;
  EXPECT_EQ(b.Health(), 91);
  EXPECT_EQ(b.Rating("en").second, Status::Pass);
  EXPECT_EQ(Battery{}.Rating("en"), (std::pair<std::string, Status>{"", Status::Unknown}));
}

TEST(BatteryChecks, OneChangeToTheBasePhone) {
  const auto logDay = analysisTime() - std::chrono::days(20);
  const CheckCase cases[] = {
      {"gauge health with computed clause",
       [](RawData& r) {
         *r.BatteryReg = Dictionary{{"MaximumCapacityPercent", 85}, {"DesignCapacity", 3500},
                                    {"NominalChargeCapacity", 3000}};
       },
       "Battery health",
       {{"85%", Status::Pass,
         "The maximum capacity the battery's gas gauge reports; computed from the capacity, "
         "about 85.7% (3000 / 3500 mAh)"}}},
      {"gauge out of range, old log",
       [&](RawData& r) {
         (*r.BatteryReg)["MaximumCapacityPercent"] = 151;
         log(r, logDay, {{"MaximumCapacityPercent", 88}});
       },
       "Battery health",
       {{"88%", Status::Pass,
         m.JoinSentences(m.JoinClauses(m.HealthFromLog("2026-05-12"),
                                       m.HealthComputed(2800.0 * 100 / 3110, 2800, 3110)),
                         "That record is 20 days old and may not be current")}}},
      {"log exactly 14 days old adds no note",
       [](RawData& r) {
         r.BatteryReg->erase("MaximumCapacityPercent");
         r.BatteryReg->erase("NominalChargeCapacity");
         log(r, analysisTime() - std::chrono::days(14), {{"MaximumCapacityPercent", 88}});
       },
       "Battery health", {{"88%", Status::Pass, m.HealthFromLog("2026-05-18")}}},
      {"79.6 shows as 80% and warns",
       [](RawData& r) {
         *r.BatteryReg = Dictionary{{"DesignCapacity", 1000}, {"NominalChargeCapacity", 796}};
       },
       "Battery health",
       {{"80%", Status::Warn,
         m.JoinSentences(m.HealthFromCapacity(796, 1000), m.HealthBelow80())}}},
      {"capacity only with the analytics note",
       [](RawData& r) {
         *r.BatteryReg = Dictionary{{"DesignCapacity", 1000}, {"NominalChargeCapacity", 900}};
         r.AnalyticsErr = Error("no logs here");
       },
       "Battery health",
       {{"90%", Status::Pass, m.WithNote(m.HealthFromCapacity(900, 1000), "no logs here")}}},
      {"only the lockdown domain",
       [](RawData& r) {
         r.BatteryReg.reset();
         r.Domains["com.apple.mobile.battery"] = Dictionary{{"BatteryCurrentCapacity", 50}};
       },
       "Battery health", {{"", Status::Unknown, m.CapacityNotRead()}}},
      {"only the lockdown domain: cycles",
       [](RawData& r) {
         r.BatteryReg.reset();
         r.Domains["com.apple.mobile.battery"] = Dictionary{{"BatteryCurrentCapacity", 50}};
       },
       "Charge cycles", {{"", Status::Unknown, ""}}},
      {"only the lockdown domain: origin",
       [](RawData& r) {
         r.BatteryReg.reset();
         r.Domains["com.apple.mobile.battery"] = Dictionary{{"BatteryCurrentCapacity", 50}};
       },
       "Battery origin", {{"", Status::Unknown, m.BatteryOriginUnread()}}},
      {"no battery at all", [](RawData& r) { r.BatteryReg.reset(); }, "Battery health",
       {{"", Status::Unknown, m.BatteryUnread()}}},
      {"2019 model past 500 cycles", [](RawData& r) { (*r.BatteryReg)["CycleCount"] = 501; },
       "Charge cycles", {{m.ValueCycles(501), Status::Info, m.CyclesPastRated(500)}}},
      {"2023 model at 600 cycles",
       [](RawData& r) {
         r.Root["ProductType"] = "iPhone15,4";
         (*r.BatteryReg)["CycleCount"] = 600;
       },
       "Charge cycles", {{m.ValueCycles(600), Status::Pass, ""}}},
      {"unknown model is not rated",
       [](RawData& r) {
         r.Root["ProductType"] = "iPhone99,1";
         (*r.BatteryReg)["CycleCount"] = 5000;
       },
       "Charge cycles", {{m.ValueCycles(5000), Status::Pass, ""}}},
      {"cycles from the log",
       [&](RawData& r) {
         r.BatteryReg->erase("CycleCount");
         log(r, logDay, {{"CycleCount", 312}});
       },
       "Charge cycles", {{m.ValueCycles(312), Status::Pass, m.CyclesFromLog("2026-05-12")}}},
      {"cycles from the log are no replacement evidence",
       [&](RawData& r) {
         r.BatteryReg->erase("CycleCount");
         log(r, logDay, {{"CycleCount", 312}});
       },
       "Battery origin", {{m.BatteryNoSigns(), Status::Pass, m.BatteryNoSignsDetail()}}},
      {"log counted more",
       [&](RawData& r) {
         (*r.BatteryReg)["CycleCount"] = 120;
         log(r, logDay, {{"CycleCount", 480}});
       },
       "Battery origin",
       {{m.BatteryReplaced(), Status::Warn, m.BatteryLogCyclesHigher("2026-05-12", 480, 120)}}},
      {"log counted more and the cell is newer than the device",
       [&](RawData& r) {
         (*r.BatteryReg)["CycleCount"] = 120;
         (*r.BatteryReg)["Serial"] = "F5D9301ABCDE";
         log(r, logDay, {{"CycleCount", 480}});
       },
       "Battery origin",
       {{m.BatteryReplaced(), Status::Warn,
         m.JoinClauses(m.BatteryLogCyclesHigher("2026-05-12", 480, 120),
                       m.BatteryNewer("2019-07-22", "2019-02-03"))}}},
      {"ambiguous device date gives no newer-cell evidence",
       [](RawData& r) {
         r.Root["ProductType"] = "iPhone99,1";
         r.Root["SerialNumber"] = "C39H1XABCDEF";
         (*r.BatteryReg)["Serial"] = "F5D9301ABCDE";
       },
       "Battery origin", {{m.BatteryNoSigns(), Status::Pass, m.BatteryNoSignsDetail()}}},
      {"gauge and registry disagree on cycles",
       [](RawData& r) { r.DiagAll = Dictionary{{"GasGauge", Dictionary{{"CycleCount", 310}}}}; },
       "Battery data consistency",
       {{"Inconsistent", Status::Info, m.BatteryCyclesDisagree(300, 310)}}},
  };
  expectChecks(cases);
}

TEST(BatteryChecks, LogMergedIntoTheReportBattery) {
  RawData raw = basePhone();
  raw.BatteryReg->erase("CycleCount");
  log(raw, day(2026, 5, 30), {{"CycleCount", 42}, {"BatteryHealthMetric", 7}});
  const Report r = Analyze(raw, analysisTime(), "en");
  ASSERT_TRUE(r.Battery);
  EXPECT_TRUE(r.Battery->CyclesFromLog);
  EXPECT_EQ(r.Battery->CycleCount, 42);
  EXPECT_EQ(r.Battery->ResistanceMetric, 7);
  EXPECT_EQ(r.Battery->LogFile, "/Analytics/log.ips.ca.synced");
  EXPECT_EQ(r.Battery->Made, day(2018, 11, 5));
}

}  // namespace
}  // namespace velkaro::inspect
