#include "inspect/record/report_time.h"

#include <fmt/format.h>

#include <ctime>

#include "base/local_time.h"

namespace velkaro::inspect {
namespace {

using std::chrono::floor;
using std::chrono::nanoseconds;
using std::chrono::seconds;

struct Civil {
  long long year = 1;
  unsigned month = 1, day = 1;
  long long hour = 0, minute = 0, second = 0;
  long long nanos = 0;
  long offsetSeconds = 0;
};

Civil civil(TimePoint t, long offsetSeconds) {
  const auto shifted = floor<nanoseconds>(t) + seconds(offsetSeconds);
  const auto day = floor<std::chrono::days>(shifted);
  const std::chrono::year_month_day ymd{day};
  const auto inDay = shifted - day;
  const auto secs = floor<seconds>(inDay).count();
  return Civil{static_cast<int>(ymd.year()),
               static_cast<unsigned>(ymd.month()),
               static_cast<unsigned>(ymd.day()),
               secs / 3600,
               secs / 60 % 60,
               secs % 60,
               (inDay - seconds(secs)).count(),
               offsetSeconds};
}

long localOffset(TimePoint t) {
  return localUtcOffset(std::chrono::system_clock::to_time_t(floor<seconds>(t)));
}

std::string format(const Civil& c) {
  std::string out = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", c.year, c.month, c.day,
                                c.hour, c.minute, c.second);
  if (c.nanos != 0) {
    std::string fraction = fmt::format("{:09}", c.nanos);
    fraction.erase(fraction.find_last_not_of('0') + 1);
    out += '.' + fraction;
  }
  if (c.offsetSeconds == 0) return out + 'Z';
  const long minutes = (c.offsetSeconds < 0 ? -c.offsetSeconds : c.offsetSeconds) / 60;
  return out +
         fmt::format("{}{:02}:{:02}", c.offsetSeconds < 0 ? '-' : '+', minutes / 60, minutes % 60);
}

}  // namespace

std::string rfc3339(std::optional<TimePoint> t) {
  if (!t) return "0001-01-01T00:00:00Z";
  return format(civil(*t, 0));
}

std::string rfc3339Local(TimePoint t) { return format(civil(t, localOffset(t))); }

std::string localClock(TimePoint t) {
  const Civil c = civil(t, localOffset(t));
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", c.year, c.month, c.day, c.hour,
                     c.minute, c.second);
}

}  // namespace velkaro::inspect
