#include "devsim/duration.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace velkaro::devsim {

Result<std::chrono::microseconds> parseDuration(std::string_view text) {
  double amount = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), amount);
  std::string_view unit(end, text.data() + text.size() - end);
  double perUnit = 0;
  if (unit == "us") perUnit = 1;
  if (unit == "ms") perUnit = 1e3;
  if (unit == "s") perUnit = 1e6;
  if (unit == "m") perUnit = 60e6;
  // Hours and days date the logs a fixture says a phone wrote some time before it was loaded.
  if (unit == "h") perUnit = 3600e6;
  if (unit == "d") perUnit = 86400e6;
  if (ec != std::errc() || perUnit == 0 || !(amount >= 0) || amount * perUnit > 1e17)
    return fail(fmt::format("bad duration {:?} (use a number and us, ms, s, m, h or d)", text));
  return std::chrono::microseconds(std::llround(amount * perUnit));
}

}  // namespace velkaro::devsim
