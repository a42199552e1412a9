// What the window's timing tools share: milliseconds of a duration, a thread's CPU time, and an
// event loop run until a condition holds.
#pragma once

#include <time.h>

#include <QCoreApplication>
#include <chrono>
#include <functional>
#include <thread>

namespace velkaro::gui::timing {

using Clock = std::chrono::steady_clock;

inline double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// CPU time of a thread's clock in milliseconds: on a shared machine wall time counts the waits
// for a core, this does not.
inline double cpuMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Runs the event loop until `done` holds; false after `limit`.
inline bool eventually(const std::function<bool()>& done,
                       std::chrono::milliseconds limit = std::chrono::seconds(60)) {
  auto end = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() > end) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace velkaro::gui::timing
