#include "base/stream.h"

namespace velkaro {

Result<void> Stream::readFull(std::span<std::uint8_t> buf) {
  std::size_t got = 0;
  while (got < buf.size()) {
    auto n = readSome(buf.subspan(got));
    if (!n) {
      if (got > 0 && is(n.error(), ErrEOF)) return fail(ErrUnexpectedEOF);
      return fail(n.error());
    }
    got += *n;
  }
  return {};
}

}  // namespace velkaro
