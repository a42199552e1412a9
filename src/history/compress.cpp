#include "history/compress.h"

#include <zlib.h>

namespace velkaro::history {

std::string compress(std::string_view text) {
  uLongf size = compressBound(static_cast<uLong>(text.size()));
  std::string out(size, '\0');
  // Level 6 (zlib's default): level 9 saves about 2 % more for three times the time.
  compress2(reinterpret_cast<Bytef*>(out.data()), &size,
            reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()), 6);
  out.resize(size);
  return out;
}

Result<std::string> decompress(std::string_view blob, std::size_t size) {
  std::string out(size, '\0');
  uLongf got = static_cast<uLongf>(size);
  const int rc =
      uncompress(reinterpret_cast<Bytef*>(out.data()), &got,
                 reinterpret_cast<const Bytef*>(blob.data()), static_cast<uLong>(blob.size()));
  if (rc != Z_OK || got != size) return fail("history: a stored report is damaged");
  return out;
}

}  // namespace velkaro::history
