/*
 * Converts between time_t and calendar fields with the reentrant POSIX calls, which fill the
 * caller's struct instead of a shared static one; the zone offset comes from the tm_gmtoff that
 * localtime_r sets.
 */
#include "base/local_time.h"

namespace velkaro {

std::optional<std::tm> localCalendar(std::time_t t) {
  std::tm tm{};
  if (localtime_r(&t, &tm) == nullptr) return std::nullopt;
  return tm;
}

std::optional<std::tm> utcCalendar(std::time_t t) {
  std::tm tm{};
  if (gmtime_r(&t, &tm) == nullptr) return std::nullopt;
  return tm;
}

std::time_t fromUtcCalendar(std::tm tm) { return timegm(&tm); }

long localUtcOffset(std::time_t t) {
  auto tm = localCalendar(t);
  return tm ? tm->tm_gmtoff : 0;
}

}  // namespace velkaro
