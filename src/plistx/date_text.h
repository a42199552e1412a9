// The text form of dates in XML property lists: "2024-01-02T03:04:05Z" (UTC, whole seconds).
#pragma once

#include <string>
#include <string_view>

#include "base/error.h"
#include "plistx/value.h"

namespace velkaro::plistx {

// Seconds between 1970-01-01 and the property-list epoch 2001-01-01.
inline constexpr double kUnixTo2001 = 978307200.0;

// Accepts an optional fraction of a second ("...05.25Z").
Result<Date> parseDate(std::string_view text);
// Whole seconds (the fraction is dropped, rounding toward the past); years 0000 to 9999 only.
Result<void> appendDate(std::string& out, Date d);

}  // namespace velkaro::plistx
