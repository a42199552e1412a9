// Reading a stored report's JSON. A stored report may have been changed by anyone with access to
// the database: a member that is missing or of another type reads as absent (empty, zero, false)
// rather than throwing.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "base/error.h"
#include "inspect/record/status.h"

namespace velkaro::history::stored {

using nlohmann::json;

// The one way a stored document is read: an error when the text is no JSON.
Result<json> parse(std::string_view text);

// The member `key`, or null when `j` has none (or is no object).
const json& member(const json& j, const char* key);
std::string str(const json& j, const char* key);
std::int64_t integer(const json& j, const char* key);
double real(const json& j, const char* key);
bool flag(const json& j, const char* key);
// The check status the JSON writes ("pass", "info", "warn", "fail"); anything else is Unknown.
inspect::Status status(const std::string& s);

}  // namespace velkaro::history::stored
