// ArrivalStream: remembers, per thread, when the last bytes of a request arrived, so the
// simulated link latency is counted from the request and not added after the simulator's own
// work (a phone's processing overlaps the time the bytes spend on the cable).
#pragma once

#include <memory>

#include "base/stream.h"

namespace velkaro::devsim {

class ArrivalStream final : public Stream {
 public:
  explicit ArrivalStream(std::unique_ptr<Stream> inner) : inner(std::move(inner)) {}
  Result<std::size_t> readSome(std::span<std::uint8_t> buf) override;
  Result<void> writeAll(ByteView data) override { return inner->writeAll(data); }
  void setDeadline(Clock::time_point deadline) override { inner->setDeadline(deadline); }
  void clearDeadline() override { inner->clearDeadline(); }
  void close() override { inner->close(); }

 private:
  std::unique_ptr<Stream> inner;
};

// When the calling thread last read bytes through an ArrivalStream; the epoch when never.
Clock::time_point lastArrivalOnThisThread();

// Asks the kernel to wake this thread's sleeps on time: the default 50 µs slack per sleep adds
// up over hundreds of 2 ms exchanges.
void useExactTimers();

}  // namespace velkaro::devsim
