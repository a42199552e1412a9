// Durations written the way the simulator's flags and fixtures write them: "2ms", "1.5s", "250us",
// "3h", "95d".
#pragma once

#include <chrono>
#include <string_view>

#include "base/error.h"

namespace velkaro::devsim {

Result<std::chrono::microseconds> parseDuration(std::string_view text);

}  // namespace velkaro::devsim
