#include "history/stored_json.h"

#include <fmt/format.h>

#include "history/compress.h"

namespace velkaro::history::stored {
namespace {

// Depth and values counted in one pass over the text before nlohmann builds anything: its parser
// takes no limits of its own.
Result<void> withinBounds(std::string_view text) {
  int depth = 0;
  std::size_t values = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '[':
      case '{':
        if (++depth > kMaxDepth)
          return fail(fmt::format("history: a stored report nests deeper than {}", kMaxDepth));
        [[fallthrough]];
      case ',':
        if (++values > kMaxValues)
          return fail(
              fmt::format("history: a stored report holds more than {} values", kMaxValues));
        break;
      case ']':
      case '}':
        --depth;
        break;
      default:
        break;
    }
  }
  return {};
}

}  // namespace

Result<json> parse(std::string_view text, const char* onlyMember) {
  if (text.size() > kMaxReportSize)
    return fail(fmt::format("history: a stored report is larger than {} MiB",
                            kMaxReportSize / (1024 * 1024)));
  VK_TRY(withinBounds(text));
  json::parser_callback_t keep = nullptr;
  if (onlyMember)
    keep = [onlyMember](int depth, json::parse_event_t event, json& parsed) {
      return depth != 1 || event != json::parse_event_t::key || parsed == onlyMember;
    };
  json doc = json::parse(text.begin(), text.end(), keep, false);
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
