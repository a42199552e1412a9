// What the POSIX and the Windows socket layers share.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "base/error.h"
#include "base/stream.h"

namespace velkaro {

// A stream's deadline: set by the thread that runs an exchange, read by the blocked call.
class GuardedDeadline {
 public:
  void set(Clock::time_point d) {
    std::lock_guard lock(mu);
    deadline = d;
  }
  Clock::time_point get() {
    std::lock_guard lock(mu);
    return deadline;
  }

 private:
  std::mutex mu;
  Clock::time_point deadline{};
};

// Splits "host:port", accepting "[v6]:port".
Result<std::pair<std::string, std::string>> splitHostPort(std::string_view address);

}  // namespace velkaro
