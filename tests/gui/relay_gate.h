// Test helper: holds every diagnostics-relay connection open without an answer until released, so
// that an inspection stays in its reading stage for as long as the test needs.
#pragma once

#include <condition_variable>
#include <mutex>

namespace velkaro::gui::testing {

struct Gate {
  std::mutex mu;
  std::condition_variable cv;
  bool open = false;
  void hold() {
    std::unique_lock lock(mu);
    cv.wait(lock, [this] { return open; });
  }
  void release() {
    {
      std::lock_guard lock(mu);
      open = true;
    }
    cv.notify_all();
  }
};

}  // namespace velkaro::gui::testing
