/*
 * Converts between date text and seconds since 2001, in both directions by way of a day count from
 * 1970 that the chrono calendar types relate to year, month and day. The two directions are
 * independent and share only the epoch shift. A fraction survives reading but not writing, so such
 * a date is written back as its whole second.
 */
#include "plistx/date_text.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace velkaro::plistx {
namespace {

// Accepts digits only, with no sign or space, and leaves out untouched on failure.
bool digits(std::string_view s, std::size_t pos, std::size_t count, int& out) {
  if (pos + count > s.size()) return false;
  int v = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  out = v;
  return true;
}

}  // namespace

Result<Date> parseDate(std::string_view s) {
  int year, month, day, hour, minute, second;
  // Each length check precedes its index and && stops at the first mismatch, so short text is not
  // read past its end. All six fields are set only when the whole shape matches.
  const bool shape =
      digits(s, 0, 4, year) && s.size() > 4 && s[4] == '-' && digits(s, 5, 2, month) &&
      s.size() > 7 && s[7] == '-' && digits(s, 8, 2, day) && s.size() > 10 && s[10] == 'T' &&
      digits(s, 11, 2, hour) && s.size() > 13 && s[13] == ':' && digits(s, 14, 2, minute) &&
      s.size() > 16 && s[16] == ':' && digits(s, 17, 2, second);
  if (!shape) return fail(fmt::format("invalid date {:?}", s.substr(0, 64)));
  double fraction = 0;
  std::size_t pos = 19;
  if (pos < s.size() && s[pos] == '.') {
    double scale = 0.1;
    std::size_t start = ++pos;
    for (; pos < s.size() && s[pos] >= '0' && s[pos] <= '9'; ++pos, scale /= 10)
      fraction += (s[pos] - '0') * scale;
    if (pos == start) return fail(fmt::format("invalid date {:?}", s.substr(0, 64)));
  }
  if (pos + 1 != s.size() || s[pos] != 'Z')
    return fail(fmt::format("invalid date {:?}", s.substr(0, 64)));
  const std::chrono::year_month_day ymd{std::chrono::year(year),
                                        std::chrono::month(static_cast<unsigned>(month)),
                                        std::chrono::day(static_cast<unsigned>(day))};
  // The calendar check knows month lengths and leap years, so 2023-02-29 is refused; so is a leap
  // second such as 23:59:60.
  if (!ymd.ok() || hour > 23 || minute > 59 || second > 59)
    return fail(fmt::format("invalid date {:?}", s.substr(0, 64)));
  const auto days = std::chrono::sys_days(ymd).time_since_epoch().count();
  const double whole =
      static_cast<double>(days) * 86400.0 + hour * 3600 + minute * 60 + second - kUnixTo2001;
  // A long fraction can sum to one, and adding a fraction to a large number rounds; the date
  // must still name its own second (9999-12-31T23:59:59.99999Z is no date in the year 10000).
  return Date{std::min(whole + fraction, std::nextafter(whole + 1, whole))};
}

Result<void> appendDate(std::string& out, Date d) {
  // Years 0000 to 9999 in seconds since 2001, so the conversions below cannot overflow.
  constexpr double kFirst = -62167219200.0 - kUnixTo2001;  // 0000-01-01
  constexpr double kEnd = 253402300800.0 - kUnixTo2001;    // 10000-01-01
  // Half a second before the epoch, -0.5, becomes -1 and gives 2000-12-31T23:59:59Z.
  const double secs = std::floor(d.secondsSince2001);
  // Written as a negation so that NaN, for which both comparisons are false, is refused too.
  if (!(secs >= kFirst && secs < kEnd)) return fail("date out of range");
  const auto unix = static_cast<std::int64_t>(secs + kUnixTo2001);
  // Integer division truncates toward zero, so negative times are shifted first to round down: -1
  // gives day -1 and a rest of 86399, the last second of 1969.
  const std::int64_t days = unix >= 0 ? unix / 86400 : (unix - 86399) / 86400;
  const std::int64_t rest = unix - days * 86400;
  const std::chrono::year_month_day ymd{std::chrono::sys_days(std::chrono::days(days))};
  fmt::format_to(std::back_inserter(out), "{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z",
                 static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                 static_cast<unsigned>(ymd.day()), rest / 3600, rest / 60 % 60, rest % 60);
  return {};
}

}  // namespace velkaro::plistx
