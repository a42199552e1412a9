/*
 * Draws identifiers and bytes from std::random_device, opened anew in each call, so no state is
 * shared between calls.
 */
#include "devsim/random_id.h"

#include <fmt/format.h>

#include <random>

namespace velkaro::devsim {

std::string newUuid() {
  std::random_device rd;
  std::uniform_int_distribution<int> nibble(0, 15);
  std::string hex;
  for (int i = 0; i < 32; ++i) hex += "0123456789ABCDEF"[nibble(rd)];
  hex[12] = '4';                     // version 4
  // Masking with 3 leaves 0 to 3, for example 13 & 3 = 1 gives '9'. Index 16 becomes the first
  // digit of the fourth group.
  hex[16] = "89AB"[nibble(rd) & 3];  // RFC 4122 variant
  return fmt::format("{}-{}-{}-{}-{}", hex.substr(0, 8), hex.substr(8, 4), hex.substr(12, 4),
                     hex.substr(16, 4), hex.substr(20));
}

Bytes randomBytes(std::size_t n) {
  std::random_device rd;
  std::uniform_int_distribution<int> byte(0, 255);
  Bytes out(n);
  for (auto& b : out) b = static_cast<std::uint8_t>(byte(rd));
  return out;
}

}  // namespace velkaro::devsim
