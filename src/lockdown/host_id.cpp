/*
 * Makes random host identifiers, keeping the random source apart from the formatting so that fixed
 * bytes give a fixed text.
 */
#include "lockdown/host_id.h"

#include <openssl/rand.h>

#include "lockdown/openssl_util.h"

namespace velkaro::lockdown {

std::string formatHostID(std::array<std::uint8_t, 16> b) {
  // Six bits are overwritten: 0xFF becomes 0x4F in byte 6 and 0xBF in byte 8.
  b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);
  b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(36);
  for (std::size_t i = 0; i < b.size(); ++i) {
    // Gives groups of 8-4-4-4-12 digits, 36 characters in all.
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    out.push_back(kHex[b[i] >> 4]);
    out.push_back(kHex[b[i] & 0x0F]);
  }
  return out;
}

Result<std::string> newHostID() {
  std::array<std::uint8_t, 16> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
    return fail(ossl::lastError("random host identifier"));
  return formatHostID(bytes);
}

}  // namespace velkaro::lockdown
