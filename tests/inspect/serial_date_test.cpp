/*
 * Checks how manufacturing dates are read from serial numbers and how part dates are compared with
 * the device's. Device serials give a year and week from two letters or digits, part serials give
 * an exact day from four digits, and both repeat every ten years, so a current time and sometimes
 * a model year settle the decade. The comparison at the end builds on both decoders. A fixed
 * current time keeps the results the same whenever the tests run.
 */
#include "inspect/reference/serial_date.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

namespace velkaro::inspect {
namespace {

using namespace std::chrono;
using Clock = system_clock;

// Gives midnight UTC. Inside this namespace the name hides std::chrono::day, because names from a
// using directive rank behind local ones.
Clock::time_point day(int y, unsigned m, unsigned d) { return sys_days{year{y} / month{m} / d}; }

const Clock::time_point kMid2026 = day(2026, 6, 1);

// The fourth character gives the year and half, the fifth the week within it. D is the second half
// of 2010 or 2020, so week 1 becomes 1 + 26 = 27. A year counts if it is not in the future and is
// at most one year before the model's. For H, 2012 and 2022 both fit an unknown model, so the
// earlier is returned as ambiguous; model year 2020 leaves 2022.
TEST(DecodeSerial, YearWeekAndDecade) {
  struct Case {
    const char* name;
    const char* serial;
    int modelYear;
    std::optional<SerialDate> want;
  };
  const Case cases[] = {
      {"0 is no week letter", "C39K0XABCDEF", 2020, std::nullopt},
      {"odd year letter is the second half", "C39D1XABCDEF", 2020, SerialDate{2020, 27, false}},
      {"largest week", "C39DYXABCDEF", 2020, SerialDate{2020, 53, false}},
      {"model year rules out the earlier decade", "C39H1XABCDEF", 2020, SerialDate{2022, 1, false}},
      {"the year before the model's counts", "C39F1XABCDEF", 2022, SerialDate{2021, 1, false}},
      {"unknown model: earliest decade, ambiguous", "C39H1XABCDEF", 0, SerialDate{2012, 1, true}},
      {"future decade is no candidate", "C39W5XABCDEF", 0, SerialDate{2018, 5, false}},
      {"every decade too early for the model", "C39C1XABCDEF", 2026, std::nullopt},
      {"trimmed and upper-cased", "  c39h1xabcdef\t", 2020, SerialDate{2022, 1, false}},
      {"too short", "C39H1XABCDE", 2020, std::nullopt},
      {"new random serial", "QX7N4F2K9JRM3", 0, std::nullopt},
      {"vowel is no year letter", "C39A1XABCDEF", 2020, std::nullopt},
      // Positions and length count characters; "Ç" takes two bytes.
      {"non-ASCII character before the letters", "ÇDNH1XABCDEF", 2020, SerialDate{2022, 1, false}},
      {"11 characters in 12 bytes", "ÇDNH1XABCDE", 2020, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto got = DecodeSerial(c.serial, c.modelYear, kMid2026);
    // This comes before the dereferencing below. A mismatch ends the whole test, so later rows are
    // not run.
    ASSERT_EQ(got.has_value(), c.want.has_value());
    if (!got) continue;
    EXPECT_EQ(got->Year, c.want->Year);
    EXPECT_EQ(got->Week, c.want->Week);
    EXPECT_EQ(got->Ambiguous, c.want->Ambiguous);
  }
}

TEST(SerialDate, Text) {
  // The extra parentheses are needed because the preprocessor would otherwise split the macro's
  // arguments at the commas inside the braces.
  EXPECT_EQ((SerialDate{2022, 12, false}.Text("en")), "week 12 of 2022");
  EXPECT_EQ((SerialDate{2012, 12, true}.Text("zh-Hans")), "2012 年第 12 周（年份可能相差十年）");
}

// Characters four to seven are year digit, two-digit week and weekday, with Monday as 1. In 4123
// they mean 2024, week 12, Wednesday: 20 March. The digit takes the latest year not after the
// current one, so 7 means 2017 in 2026. The finished date is then checked against the current time
// as well.
TEST(PartDate, DigitsForYearWeekAndDay) {
  struct Case {
    const char* serial;
    Clock::time_point now;
    std::optional<Clock::time_point> want;
  };
  const Case cases[] = {
      {"ABC4123XXXXX", kMid2026, day(2024, 3, 20)},
      {"ABC7123XXXXX", kMid2026, day(2017, 3, 22)},
      {"ABC9011XXXXX", kMid2026, day(2018, 12, 31)},  // ISO week 1 of 2019 starts in 2018
      {"ABC6451XXXXX", day(2026, 12, 1), day(2026, 11, 2)},
      {"ABC6451XXXXX", kMid2026, std::nullopt},  // in the future: no earlier decade is tried
      {"ABC6520XXXXX", kMid2026, std::nullopt},  // day 0
      {"ABC6541XXXXX", kMid2026, std::nullopt},  // week 54
      {"ABC6001XXXXX", kMid2026, std::nullopt},  // week 0
      {"ABC6018XXXXX", kMid2026, std::nullopt},  // day 8
      {"aBC4123XXXXX", kMid2026, std::nullopt},  // first character not an upper-case letter
      {"ABC41X3XXXXX", kMid2026, std::nullopt},
      {"ABC4123XXXX", kMid2026, std::nullopt},       // 11 characters
      {"AÇC4123XXXXX", kMid2026, day(2024, 3, 20)},  // positions count characters, not bytes
      {"AÇC4123XXXX", kMid2026, std::nullopt},       // 11 characters in 12 bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.serial);
    EXPECT_EQ(PartDate(c.serial, c.now), c.want);
  }
}

// Week 12 of 2022 runs from 21 to 27 March. Taking its last day keeps a part made in the device's
// own week from counting as newer.
TEST(DeviceMade, SundayEndingTheWeekUnlessUnsure) {
  EXPECT_EQ(deviceMade(SerialDate{2022, 12, false}), day(2022, 3, 27));
  EXPECT_EQ(deviceMade(SerialDate{2012, 12, true}), std::nullopt);
  EXPECT_EQ(deviceMade(std::nullopt), std::nullopt);
}

TEST(PartsNewer, FindsPartsMadeAfterTheDevice) {
  const std::map<std::string, std::string> serials = {
      {"camera", "ABC4123XXXXX"},   // 2024: newer
      {"battery", "ABC1123XXXXX"},  // 2021: older
      {"display", "short"},         // undated, not counted
      {"Alpha", "ABC3011XXXXX"},    // 2023: newer; upper case sorts first in byte order
      {"speaker", "ABC2127XXXXX"},  // 2022 week 12 Sunday: the device's own day, not newer
  };
  // Four of the five serials yield a date, and being dated is counted separately from being newer.
  // Results follow the map's key order, not the order of dates.
  NewerParts got = partsNewer(serials, SerialDate{2022, 12, false}, kMid2026);
  EXPECT_EQ(got.dated, 4);
  ASSERT_EQ(got.parts.size(), 2u);
  EXPECT_EQ(got.parts[0].name, "Alpha");
  EXPECT_EQ(got.parts[0].made, day(2023, 1, 2));
  EXPECT_EQ(got.parts[1].name, "camera");
  EXPECT_EQ(got.parts[1].serial, "ABC4123XXXXX");

  // Without a sure date of manufacture nothing is compared or counted.
  for (const auto& device :
       {std::optional<SerialDate>{SerialDate{2012, 12, true}}, std::optional<SerialDate>{}}) {
    NewerParts none = partsNewer(serials, device, kMid2026);
    EXPECT_TRUE(none.parts.empty());
    EXPECT_EQ(none.dated, 0);
  }
}

}  // namespace
}  // namespace velkaro::inspect
