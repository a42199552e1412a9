// The one clock type of records, reports and their times.
#pragma once

#include <chrono>

namespace velkaro::inspect {

using TimePoint = std::chrono::system_clock::time_point;

}  // namespace velkaro::inspect
