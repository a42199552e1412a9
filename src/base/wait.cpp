#include "base/wait.h"

#include <condition_variable>
#include <mutex>

namespace velkaro {

bool stoppableWait(std::stop_token stop, std::chrono::milliseconds d) {
  // condition_variable_any wakes on the stop request itself, so cancellation needs no polling.
  std::mutex mu;
  std::condition_variable_any cv;
  std::unique_lock lock(mu);
  return !cv.wait_for(lock, stop, d, [] { return false; }) && !stop.stop_requested();
}

}  // namespace velkaro
