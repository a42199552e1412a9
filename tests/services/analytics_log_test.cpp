// Analytics logs by name and content: which files are candidates, the date in their names, and
// the battery values among their lines.
#include "services/analytics_log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <ctime>

namespace velkaro::services {
namespace {

using namespace std::chrono;

TEST(AnalyticsLog, CandidatesByName) {
  struct Case {
    const char* name;
    bool want;
  };
  // Letter case is ignored at both ends of the name: "LOG-AGGREGATED.ips" passes and
  // "analytics.PLIST" fails. The property-list ending counts only at the very end, so the journal
  // name followed by ".synced" is a candidate again.
  const Case cases[] = {
      {"Analytics-2026-11-02-031522.ips.ca.synced", true},
      {"log-aggregated-2026-10-01-000000.ips", true},
      {"LOG-AGGREGATED.ips", true},
      {"Analytics-Journal.plist", false},
      {"analytics.PLIST", false},
      {"Analytics-Journal.plist.synced", true},
      {"JetsamEvent-2026-11-02-031522.ips", false},
      {"Retired", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isAnalyticsLog(c.name), c.want) << c.name;
}

class LogDate : public ::testing::Test {
 protected:
  // Central European time, written as a rule so that no zone database is needed.
  void SetUp() override {
    const char* old = ::getenv("TZ");
    // Copied into a string, since the setenv call that follows may invalidate the pointer getenv
    // returned.
    if (old) saved = old;
    ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    ::tzset();
  }
  void TearDown() override {
    if (saved)
      ::setenv("TZ", saved->c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }
  // Empty means TZ was not set at all, which differs from TZ set to an empty text; TearDown unsets
  // the variable in the one case and restores the text in the other.
  std::optional<std::string> saved;
};

sys_seconds utc(int y, unsigned mo, unsigned d, int h, int mi, int s) {
  return sys_days(year(y) / month(mo) / day(d)) + hours(h) + minutes(mi) + seconds(s);
}

TEST_F(LogDate, ReadsTheFirstDateInLocalTime) {
  struct Case {
    const char* name;
    std::optional<sys_seconds> want;
  };
  // The zone is one hour ahead of UTC in winter and two in summer: 03:15:22 on 2 November becomes
  // 02:15:22, noon on 1 July becomes 10:00. Midnight on 1 January 2025 lands in the previous year.
  // Impossible fields, such as 29 February 2026, month 13 or second 60, give no date instead of
  // rolling over into the next day or minute.
  const Case cases[] = {
      {"Analytics-2026-11-02-031522.ips.ca.synced", utc(2026, 11, 2, 2, 15, 22)},
      {"log-aggregated-2026-07-01-120000.ips", utc(2026, 7, 1, 10, 0, 0)},
      {"Analytics-2025-01-01-000000-2026-01-01-000000.ips", utc(2024, 12, 31, 23, 0, 0)},
      {"Analytics-2024-02-29-235959.ips", utc(2024, 2, 29, 22, 59, 59)},
      {"Analytics-2026-02-29-120000.ips", std::nullopt},
      {"Analytics-2026-13-01-120000.ips", std::nullopt},
      {"Analytics-2026-11-02-246000.ips", std::nullopt},
      {"Analytics-2026-11-02-031560.ips", std::nullopt},
      {"Analytics-2026-11-02.ips", std::nullopt},
      {"Analytics-4052-11-02-031522.ips", std::nullopt},  // past what the clock can hold
      {"Analytics-1000-01-01-000000.ips", std::nullopt},
      {"log-aggregated.ips", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto got = logDate(c.name);
    // Stopping on a mismatch here is what lets the block below dereference c.want.
    ASSERT_EQ(got.has_value(), c.want.has_value());
    if (got) {
      EXPECT_EQ(time_point_cast<seconds>(*got), *c.want);
    }
  }
}

TEST(ParseAnalyticsBattery, Table) {
  using Values = std::map<std::string, std::int64_t>;
  struct Case {
    const char* name;
    std::string log;
    Values want;
  };
  // Keys lose their "last_value_" prefix but keep their letter case. A value needs "=" or ":"
  // before it, and quotes around the number are optional. "SoC" matches while "Associated" does
  // not, though both contain the letters. A number above 9223372036854775807 drops its entry
  // instead of being clamped, and the smallest 64-bit value is still kept.
  const Case cases[] = {
      {"quoted json",
       R"({"last_value_CycleCount":412,"last_value_MaximumCapacityPercent": 87, "x":1})",
       {{"CycleCount", 412}, {"MaximumCapacityPercent", 87}}},
      {"assignment lines",
       "last_value_ScreenBrightness = 50\nlast_value_SocTemperature = 31\n",
       {{"SocTemperature", 31}}},
      {"quoted number, negative, white space across lines",
       "\"last_value_BatteryCurrent\"\t:\n\"-512\" last_value_Qmax_0=\"15012\"",
       {{"BatteryCurrent", -512}, {"Qmax_0", 15012}}},
      {"case of the name is ignored by the filter", "last_value_CYCLECOUNT=7", {{"CYCLECOUNT", 7}}},
      {"soc only as a whole word end",
       "last_value_SoC=77 last_value_Associated=3 last_value_Ra05=12 last_value_Rate=9",
       {{"SoC", 77}, {"Ra05", 12}}},
      {"later value replaces earlier",
       "last_value_CycleCount=1 last_value_CycleCount=2",
       {{"CycleCount", 2}}},
      {"too large for 64 bits",
       "last_value_CycleCount=99999999999999999999 last_value_FccComp=-9223372036854775808",
       {{"FccComp", std::numeric_limits<std::int64_t>::min()}}},
      {"no number", "last_value_CycleCount=abc last_value_Health:", {}},
      {"no separator", "last_value_CycleCount 412", {}},
      {"nothing", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseAnalyticsBattery(asBytes(c.log)), c.want);
  }
}

}  // namespace
}  // namespace velkaro::services
