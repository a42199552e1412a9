// Stream: the one byte-stream interface of the device link (sockets, TLS, test pipes).
// Deadlines are absolute; an expired deadline fails the pending call with ErrTimeout.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>

#include "base/bytes.h"
#include "base/error.h"

namespace velkaro {

using Clock = std::chrono::steady_clock;

class Stream {
 public:
  virtual ~Stream() = default;

  // Reads at least one byte (up to buf.size()); ErrEOF when the peer closed cleanly.
  virtual Result<std::size_t> readSome(std::span<std::uint8_t> buf) = 0;
  // Writes every byte or fails.
  virtual Result<void> writeAll(ByteView data) = 0;
  // Applies to every later read and write until cleared or replaced.
  virtual void setDeadline(Clock::time_point deadline) = 0;
  virtual void clearDeadline() = 0;
  // Safe from any thread: wakes a read or write blocked in another thread, which then fails.
  virtual void close() = 0;

  // Fills buf completely; a clean end of stream part-way gives ErrUnexpectedEOF, at the very
  // start ErrEOF.
  Result<void> readFull(std::span<std::uint8_t> buf);
};

// Sets a deadline for one exchange and clears it on every way out of the scope.
class DeadlineScope {
 public:
  DeadlineScope(Stream& s, Clock::duration timeout) : stream(s) {
    stream.setDeadline(Clock::now() + timeout);
  }
  ~DeadlineScope() { stream.clearDeadline(); }
  DeadlineScope(const DeadlineScope&) = delete;
  DeadlineScope& operator=(const DeadlineScope&) = delete;

 private:
  Stream& stream;
};

}  // namespace velkaro
