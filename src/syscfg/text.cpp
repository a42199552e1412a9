/*
 * Strips NUL padding from the end only, so 41 42 00 00 gives "AB" while 41 00 42 is refused for
 * its inner NUL.
 */
#include "syscfg/text.h"

#include <algorithm>

namespace velkaro::syscfg {

std::optional<std::string> Text(ByteView value) {
  std::size_t end = value.size();
  while (end > 0 && value[end - 1] == 0) --end;
  if (end == 0) return std::nullopt;
  auto kept = value.first(end);
  bool printable =
      std::all_of(kept.begin(), kept.end(), [](std::uint8_t b) { return b >= 0x20 && b <= 0x7E; });
  if (!printable) return std::nullopt;
  return std::string(asChars(kept));
}

}  // namespace velkaro::syscfg
