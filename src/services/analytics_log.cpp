#include "services/analytics_log.h"

#include <re2/re2.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <ctime>
#include <unordered_map>

#include "base/ascii.h"

namespace velkaro::services {
namespace {

// A record is "?last_value_(name)"?\s*[:=]\s*"?(-?\d+). The optional leading quote is left out
// here: it never changes a name, a value or where a match ends, and without it RE2 sees the
// literal prefix and skips ahead with memchr instead of stepping its automaton over every byte
// of a 32 MiB log. The two groups are read off each match below.
const RE2& valuePattern() {
  static const RE2 re(R"re(last_value_[A-Za-z0-9_]+"?\s*[:=]\s*"?-?\d+)re");
  return re;
}

constexpr std::string_view kPrefix = "last_value_";
constexpr std::string_view kNameChars =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_";

const RE2& batteryName() {
  static const RE2 re(
      R"re((?i)capacity|cycle|battery|charge|fcc|qmax|health|auth|genuine|temperature|soc\b|ra\d)re");
  return re;
}

const RE2& datePattern() {
  static const RE2 re(R"re((\d{4})-(\d{2})-(\d{2})-(\d{2})(\d{2})(\d{2}))re");
  return re;
}

std::string lower(std::string_view s) { return asciiLower(s); }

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
  // Names point into the log until the end, where the few kept ones are copied out.
  std::unordered_map<std::string_view, std::int64_t> latest;
  // Logs repeat a few dozen names thousands of times: decide each name once.
  std::unordered_map<std::string_view, bool> wanted;
  const std::string_view text(reinterpret_cast<const char*>(log.data()), log.size());
  const re2::StringPiece all(text.data(), text.size());
  re2::StringPiece match;
  std::size_t from = 0;
  // Only the match's bounds are asked of RE2 (its fast automata find them); the name and the
  // number are then read off the matched text, whose shape the pattern fixes, instead of running
  // RE2's much slower submatch engine for every record.
  while (from < text.size() &&
         valuePattern().Match(all, from, text.size(), RE2::UNANCHORED, &match, 1)) {
    const std::string_view m(match.data(), match.size());
    from = static_cast<std::size_t>(match.data() - text.data()) + m.size();
    const std::string_view afterPrefix = m.substr(kPrefix.size());
    const re2::StringPiece name(
        afterPrefix.data(),
        std::min(afterPrefix.find_first_not_of(kNameChars), afterPrefix.size()));
    std::size_t digits = m.size();
    while (digits > 0 && m[digits - 1] >= '0' && m[digits - 1] <= '9') --digits;
    if (digits > 0 && m[digits - 1] == '-') --digits;
    const re2::StringPiece number(m.data() + digits, m.size() - digits);
    const std::string_view key(name.data(), name.size());
    auto decided = wanted.find(key);
    if (decided == wanted.end())
      decided = wanted.emplace(key, RE2::PartialMatch(name, batteryName())).first;
    if (!decided->second) continue;
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), v);
    if (ec != std::errc() || end != number.data() + number.size()) continue;
    latest[key] = v;
  }
  return {latest.begin(), latest.end()};
}

}  // namespace velkaro::services
