// Local-time and UTC conversions, which the C libraries of POSIX and Windows offer under
// different names (localtime_r against localtime_s, timegm against _mkgmtime, tm_gmtoff).
#pragma once

#include <ctime>
#include <optional>

namespace velkaro {

// The calendar time in the local zone; nullopt for a time the system cannot convert.
std::optional<std::tm> localCalendar(std::time_t t);
std::optional<std::tm> utcCalendar(std::time_t t);
// The inverse of utcCalendar (the fields may lie outside their ranges and are normalised).
std::time_t fromUtcCalendar(std::tm tm);
// The local zone's distance from UTC at t in seconds, east positive; 0 when unknown.
long localUtcOffset(std::time_t t);

}  // namespace velkaro
