// Points in time as the reports write them: RFC 3339 for JSON and raw values, and the plain
// local clock text of the text report's first lines.
#pragma once

#include <optional>
#include <string>

#include "inspect/record/time_point.h"

namespace velkaro::inspect {

// RFC 3339 in UTC with as many fractional-second digits as needed: 2024-03-17T10:20:30Z,
// 2024-03-17T10:20:30.25Z. No time gives the zero time, 0001-01-01T00:00:00Z.
std::string rfc3339(std::optional<TimePoint> t);

// RFC 3339 in the machine's time zone, with its numeric offset (2024-03-17T14:05:09+01:00), or
// "Z" where the zone is UTC: the form of a report's own time.
std::string rfc3339Local(TimePoint t);

// The local date and clock time, 2024-03-17 14:05:09.
std::string localClock(TimePoint t);

}  // namespace velkaro::inspect
