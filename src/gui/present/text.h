// Small text rules shared by the overview and its dialogs: byte counts, percentages, titles with
// a capacity, and dates.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "inspect/analysis/battery.h"
#include "inspect/analysis/report.h"

namespace velkaro::gui::present {

using inspect::TimePoint;

// Decimal units: above 999,999,999 bytes in GB with two decimals, else in MB.
std::string bytesText(std::string_view lang, std::int64_t bytes);

// Rounded to the nearest whole number, halves away from zero (85.5 gives 86, -0.5 gives -1).
std::int64_t roundHalfAway(double value);

// Two texts joined with " · ", an empty one left out.
std::string joinDot(std::string_view first, std::string_view second);

struct TitleLines {
  std::string title{};
  std::string subtitle{};
  bool operator==(const TitleLines&) const = default;
};
// The report's title names the phone (its owner's name for it), with the model and capacity
// beside it; a phone without a name is titled by its model.
TitleLines reportTitle(const inspect::Summary& s);

// Year-month-day of a point in time in UTC, the zone the device's dates are given in.
std::string dayText(TimePoint t);

// Year-month-day and hour:minute in the machine's local time: 2024-03-17 14:05.
std::string localMinuteText(TimePoint t);

// Year-month-day and hour:minute:second in the machine's local time.
std::string localSecondText(TimePoint t);

}  // namespace velkaro::gui::present
