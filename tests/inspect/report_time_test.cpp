/*
 * Pins the exact text of the time formatters, in UTC and in local time, by formatting known
 * instants and switching the process time zone between calls.
 */
#include "inspect/record/report_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "phone_fixture.h"

namespace velkaro::inspect {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;
using std::chrono::seconds;

// Each test runs in its own process under ctest, so changing the zone stays inside the test.
void useZone(const char* tz) {
  setenv("TZ", tz, 1);
  tzset();
}

// Trailing zeros of the fraction are dropped: 250 ms gives .25, while 1 ns needs all nine digits.
// An absent time becomes year 1, and a date before 1970 must still format correctly.
TEST(RFC3339, UtcWithOnlyTheFractionDigitsNeeded) {
  const TimePoint t =
      testing::day(2024, 3, 17) + std::chrono::hours(10) + std::chrono::minutes(20) + seconds(30);
  EXPECT_EQ(rfc3339(t), "2024-03-17T10:20:30Z");
  EXPECT_EQ(rfc3339(t + milliseconds(250)), "2024-03-17T10:20:30.25Z");
  EXPECT_EQ(rfc3339(t + nanoseconds(1)), "2024-03-17T10:20:30.000000001Z");
  EXPECT_EQ(rfc3339(std::nullopt), "0001-01-01T00:00:00Z");
  EXPECT_EQ(rfc3339(testing::day(1969, 12, 31)), "1969-12-31T00:00:00Z");
}

TEST(RFC3339, LocalTimeCarriesTheZoneOffset) {
  const TimePoint t =
      testing::day(2024, 3, 17) + std::chrono::hours(13) + std::chrono::minutes(5) + seconds(9);
  // In mid-March Berlin is still on winter time, so 13:05:09 UTC becomes 14:05:09. St. John's is
  // already on summer time, 2:30 behind, which also covers a negative offset with half an hour.
  useZone("Europe/Berlin");
  EXPECT_EQ(rfc3339Local(t), "2024-03-17T14:05:09+01:00");
  EXPECT_EQ(localClock(t), "2024-03-17 14:05:09");
  useZone("America/St_Johns");
  EXPECT_EQ(rfc3339Local(t), "2024-03-17T10:35:09-02:30");
  useZone("UTC");
  EXPECT_EQ(rfc3339Local(t), "2024-03-17T13:05:09Z");
}

}  // namespace
}  // namespace velkaro::inspect
