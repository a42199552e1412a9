#include "history/stored_json.h"

namespace velkaro::history::stored {

Result<json> parse(std::string_view text) {
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) return fail("history: a stored report is no JSON");
  return doc;
}

const json& member(const json& j, const char* key) {
  static const json kNone;
  if (!j.is_object()) return kNone;
  auto it = j.find(key);
  return it == j.end() ? kNone : *it;
}

std::string str(const json& j, const char* key) {
  const json& v = member(j, key);
  return v.is_string() ? v.get<std::string>() : std::string();
}

std::int64_t integer(const json& j, const char* key) {
  const json& v = member(j, key);
  return v.is_number_integer() ? v.get<std::int64_t>() : 0;
}

double real(const json& j, const char* key) {
  const json& v = member(j, key);
  return v.is_number() ? v.get<double>() : 0.0;
}

bool flag(const json& j, const char* key) {
  const json& v = member(j, key);
  return v.is_boolean() && v.get<bool>();
}

inspect::Status status(const std::string& s) {
  for (auto st :
       {inspect::Status::Pass, inspect::Status::Info, inspect::Status::Warn, inspect::Status::Fail})
    if (inspect::String(st) == s) return st;
  return inspect::Status::Unknown;
}

}  // namespace velkaro::history::stored
