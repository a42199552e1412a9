// An in-memory Stream that serves fixed input and records what is read and written.
#pragma once

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/stream.h"

namespace velkaro::plistx::testing {

// Stands in for a connection. Reads copy the next input bytes and advance one position; writes are
// kept apart from the input, one entry per call, so that a test can count them. Deadlines and
// closing do nothing.
class MemoryStream : public Stream {
 public:
  explicit MemoryStream(Bytes input = {}) : input(std::move(input)) {}

  Result<std::size_t> readSome(std::span<std::uint8_t> buf) override {
    // Tested before the copy, so running out is an error, never a read of zero bytes.
    if (pos == input.size()) return fail(ErrEOF);
    const std::size_t n = std::min(buf.size(), input.size() - pos);
    std::memcpy(buf.data(), input.data() + pos, n);
    pos += n;
    return n;
  }
  Result<void> writeAll(ByteView data) override {
    writes.emplace_back(data.begin(), data.end());
    return {};
  }
  void setDeadline(Clock::time_point) override {}
  void clearDeadline() override {}
  void close() override {}

  std::size_t bytesRead() const { return pos; }

  Bytes input;
  std::vector<Bytes> writes;

 private:
  std::size_t pos = 0;
};

}  // namespace velkaro::plistx::testing
