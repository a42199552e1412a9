// Analytics logs: which crash-report files are analytics logs, their dates, and the battery
// gauge values among their lines. Pure functions over names and bytes.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/bytes.h"

namespace velkaro::services {

// By name: contains "analytics" or "log-aggregated" (any case) and is no ".plist".
bool isAnalyticsLog(std::string_view name);

// The date written in the name (YYYY-MM-DD-hhmmss, local time), when it holds a valid one.
std::optional<std::chrono::system_clock::time_point> logDate(std::string_view name);

// Every "last_value_<Name>" [:=] <integer> whose name looks like a battery value, by name; a
// later value replaces an earlier one, values that do not fit in 64 bits are skipped.
std::map<std::string, std::int64_t> ParseAnalyticsBattery(ByteView log);

}  // namespace velkaro::services
