// Reading a stored report's JSON. A stored report may have been changed by anyone with access to
// the database: a member that is missing or of another type reads as absent (empty, zero, false)
// rather than throwing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.h"
#include "inspect/analysis/battery.h"
#include "inspect/record/status.h"
#include "inspect/record/time_point.h"

namespace velkaro::history::stored {

using nlohmann::json;

// A report's JSON nests a few levels and holds some thousands of values, in every language it
// keeps; these leave room for far more, and bound what a changed row can cost.
inline constexpr int kMaxDepth = 64;
inline constexpr std::size_t kMaxValues = 1'000'000;

// A stored report's JSON, parsed within bounds: at most kMaxReportSize bytes, kMaxDepth levels
// and kMaxValues values, so that any row, however it was changed, costs bounded memory and
// time. Every stored JSON is read through this; what is not JSON within them is an error. With
// `onlyMember`, for a reader that needs one member of a large document: an object holding only
// that top-level member (or nothing, when the document has none); the other members are scanned
// for the bounds and for where the member ends, but not read.
Result<nlohmann::json> parse(std::string_view text, const char* onlyMember = nullptr);

// The member `key`, or null when `j` has none (or is no object).
const json& member(const json& j, const char* key);
std::string str(const json& j, const char* key);
std::int64_t integer(const json& j, const char* key);
double real(const json& j, const char* key);
bool flag(const json& j, const char* key);
// The check status the JSON writes ("pass", "info", "warn", "fail"); anything else is Unknown.
inspect::Status status(const std::string& s);

// A stored battery's members; `time` reads its two points in time, which the printed report
// (RFC 3339 text) and the kept models (a count of ticks) write differently.
using TimeMember = std::function<std::optional<inspect::TimePoint>(const json&, const char* key)>;
inspect::Battery batteryOf(const json& b, const TimeMember& time);

}  // namespace velkaro::history::stored
