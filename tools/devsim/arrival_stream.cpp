#include "devsim/arrival_stream.h"

#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace velkaro::devsim {
namespace {
thread_local Clock::time_point lastArrival{};
}  // namespace

Result<std::size_t> ArrivalStream::readSome(std::span<std::uint8_t> buf) {
  auto got = inner->readSome(buf);
  if (got && *got > 0) lastArrival = Clock::now();
  return got;
}

Clock::time_point lastArrivalOnThisThread() { return lastArrival; }

void useExactTimers() {
#ifdef __linux__
  prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
#endif
}

}  // namespace velkaro::devsim
