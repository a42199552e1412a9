#include "services/analytics_log.h"

#include <re2/re2.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <ctime>

namespace velkaro::services {
namespace {

// The record pattern is "?last_value_(name)"?\s*[:=]\s*"?(-?\d+). Its optional leading quote
// is left out here: it never changes a name, a value or where a match ends, and without it RE2
// sees the literal prefix and skips ahead with memchr instead of stepping its automaton over
// every byte of a 32 MiB log.
const RE2& valuePattern() {
  static const RE2 re(R"re(last_value_([A-Za-z0-9_]+)"?\s*[:=]\s*"?(-?\d+))re");
  return re;
}

const RE2& batteryName() {
  static const RE2 re(
      R"re((?i)capacity|cycle|battery|charge|fcc|qmax|health|auth|genuine|temperature|soc\b|ra\d)re");
  return re;
}

const RE2& datePattern() {
  static const RE2 re(R"re((\d{4})-(\d{2})-(\d{2})-(\d{2})(\d{2})(\d{2}))re");
  return re;
}

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

bool isAnalyticsLog(std::string_view name) {
  const std::string n = lower(name);
  const bool named =
      n.find("analytics") != std::string::npos || n.find("log-aggregated") != std::string::npos;
  return named && !n.ends_with(".plist");
}

std::optional<std::chrono::system_clock::time_point> logDate(std::string_view name) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!RE2::PartialMatch(re2::StringPiece(name.data(), name.size()), datePattern(), &year, &month,
                         &day, &hour, &minute, &second))
    return std::nullopt;
  const std::chrono::year_month_day ymd{std::chrono::year(year),
                                        std::chrono::month(static_cast<unsigned>(month)),
                                        std::chrono::day(static_cast<unsigned>(day))};
  if (!ymd.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;  // let the zone's rules decide
  const std::time_t t = std::mktime(&local);
  if (t == static_cast<std::time_t>(-1)) return std::nullopt;
  // The clock counts nanoseconds in 64 bits (years 1678 to 2262); a name may say year 9999.
  using namespace std::chrono;
  constexpr auto latest = duration_cast<seconds>(system_clock::duration::max()).count();
  constexpr auto earliest = duration_cast<seconds>(system_clock::duration::min()).count();
  if (t >= latest || t <= earliest) return std::nullopt;
  return system_clock::from_time_t(t);
}

std::map<std::string, std::int64_t> ParseAnalyticsBattery(ByteView log) {
  std::map<std::string, std::int64_t> values;
  re2::StringPiece rest(reinterpret_cast<const char*>(log.data()), log.size());
  re2::StringPiece name, number;
  while (RE2::FindAndConsume(&rest, valuePattern(), &name, &number)) {
    if (!RE2::PartialMatch(name, batteryName())) continue;
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), v);
    if (ec != std::errc() || end != number.data() + number.size()) continue;
    values[std::string(name.data(), name.size())] = v;
  }
  return values;
}

}  // namespace velkaro::services
