// BorrowedStream: a Stream that forwards to another one without owning it, so a layer that
// wants to own its inner stream (TLS) can run over a connection the simulator keeps.
#pragma once

#include "base/stream.h"

namespace velkaro::devsim {

class BorrowedStream final : public Stream {
 public:
  explicit BorrowedStream(Stream& inner) : inner(inner) {}
  Result<std::size_t> readSome(std::span<std::uint8_t> buf) override { return inner.readSome(buf); }
  Result<void> writeAll(ByteView data) override { return inner.writeAll(data); }
  void setDeadline(Clock::time_point deadline) override { inner.setDeadline(deadline); }
  void clearDeadline() override { inner.clearDeadline(); }
  void close() override { inner.close(); }

 private:
  Stream& inner;
};

}  // namespace velkaro::devsim
