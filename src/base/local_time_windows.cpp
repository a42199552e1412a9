#include "base/local_time.h"

namespace velkaro {

std::optional<std::tm> localCalendar(std::time_t t) {
  std::tm tm{};
  if (localtime_s(&tm, &t) != 0) return std::nullopt;
  return tm;
}

std::optional<std::tm> utcCalendar(std::time_t t) {
  std::tm tm{};
  if (gmtime_s(&tm, &t) != 0) return std::nullopt;
  return tm;
}

std::time_t fromUtcCalendar(std::tm tm) { return _mkgmtime(&tm); }

// Windows' struct tm has no tm_gmtoff: the local fields read as if they were UTC give it.
long localUtcOffset(std::time_t t) {
  auto tm = localCalendar(t);
  if (!tm) return 0;
  tm->tm_isdst = 0;
  const std::time_t asUtc = _mkgmtime(&*tm);
  return asUtc == static_cast<std::time_t>(-1) ? 0 : static_cast<long>(asUtc - t);
}

}  // namespace velkaro
