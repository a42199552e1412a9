#include "history/stored_json.h"

#include <fmt/format.h>

#include "history/compress.h"

namespace velkaro::history::stored {
namespace {

// Depth and values counted in one pass over the text before nlohmann builds anything: its parser
// takes no limits of its own. The same pass finds the text of the top-level member `wanted`'s
// value, when one is asked for.
Result<std::optional<std::string_view>> scanned(std::string_view text, const char* wanted) {
  constexpr auto none = std::string_view::npos;
  int depth = 0;
  std::size_t values = 0;
  bool inString = false;
  std::size_t stringStart = 0;
  std::string_view topString;  // the latest string of the top level: a name when ':' follows
  std::size_t valueStart = none;
  std::optional<std::string_view> member;
  const auto valueEnds = [&](std::size_t at) {
    if (valueStart != none && !member) member = text.substr(valueStart, at - valueStart);
    valueStart = none;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
        if (depth == 1) topString = text.substr(stringStart, i - stringStart);
      }
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        stringStart = i + 1;
        break;
      case '[':
      case '{':
        if (++depth > kMaxDepth)
          return fail(fmt::format("history: a stored report nests deeper than {}", kMaxDepth));
        [[fallthrough]];
      case ',':
        if (c == ',' && depth == 1) valueEnds(i);
        if (++values > kMaxValues)
          return fail(
              fmt::format("history: a stored report holds more than {} values", kMaxValues));
        break;
      case ':':
        if (depth == 1 && wanted && topString == wanted) valueStart = i + 1;
        break;
      case ']':
      case '}':
        if (--depth == 0) valueEnds(i);
        break;
      default:
        break;
    }
  }
  return member;
}

}  // namespace

Result<json> parse(std::string_view text, const char* onlyMember) {
  if (text.size() > kMaxReportSize)
    return fail(fmt::format("history: a stored report is larger than {} MiB",
                            kMaxReportSize / (1024 * 1024)));
  VK_ASSIGN_OR_RETURN(const auto member, scanned(text, onlyMember));
  const std::string_view read = onlyMember ? member.value_or(std::string_view()) : text;
  if (onlyMember && !member) return json::object();
  json value = json::parse(read.begin(), read.end(), nullptr, false);
  if (value.is_discarded()) return fail("history: a stored report is no JSON");
  if (!onlyMember) return value;
  json doc = json::object();
  doc[onlyMember] = std::move(value);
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

inspect::Battery batteryOf(const json& b, const TimeMember& time) {
  inspect::Battery out;
  out.Present = flag(b, "Present");
  out.DesignCapacity = integer(b, "DesignCapacity");
  out.MaxCapacity = integer(b, "MaxCapacity");
  out.HealthPercent = real(b, "HealthPercent");
  out.SystemHealth = integer(b, "SystemHealth");
  out.CycleCount = integer(b, "CycleCount");
  out.CurrentPercent = integer(b, "CurrentPercent");
  out.TemperatureC = real(b, "TemperatureC");
  out.VoltageMV = integer(b, "VoltageMV");
  out.AmperageMA = integer(b, "AmperageMA");
  out.IsCharging = flag(b, "IsCharging");
  out.ExternalPower = flag(b, "ExternalPower");
  out.Serial = str(b, "Serial");
  out.Maker = str(b, "Maker");
  out.Made = time(b, "Made");
  out.CurrentMAh = integer(b, "CurrentMAh");
  out.HasCurrentMAh = flag(b, "HasCurrentMAh");
  out.BootVoltageMV = integer(b, "BootVoltageMV");
  out.AtWarnLevel = flag(b, "AtWarnLevel");
  out.AtCriticalLevel = flag(b, "AtCriticalLevel");
  out.HasWarnLevel = flag(b, "HasWarnLevel");
  out.HasCriticalLevel = flag(b, "HasCriticalLevel");
  out.HasCycleCount = flag(b, "HasCycleCount");
  out.HasTemperature = flag(b, "HasTemperature");
  out.HasDesign = flag(b, "HasDesign");
  out.HasMax = flag(b, "HasMax");
  out.HasCurrentLevel = flag(b, "HasCurrentLevel");
  out.GaugeCycleCount = integer(b, "GaugeCycleCount");
  out.HasGaugeCycles = flag(b, "HasGaugeCycles");
  out.LogHealth = integer(b, "LogHealth");
  out.LogCycles = integer(b, "LogCycles");
  out.HasLogCycles = flag(b, "HasLogCycles");
  out.CyclesFromLog = flag(b, "CyclesFromLog");
  out.ResistanceMetric = integer(b, "ResistanceMetric");
  out.LogDate = time(b, "LogDate");
  out.LogFile = str(b, "LogFile");
  out.LogNote = str(b, "LogNote");
  return out;
}

}  // namespace velkaro::history::stored
