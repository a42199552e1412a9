#include "base/start_trace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "base/environment.h"

namespace velkaro {
namespace {

// The launch time from the variable; nullopt when it is unset or not a number.
const std::optional<std::chrono::system_clock::time_point>& launched() {
  static const std::optional<std::chrono::system_clock::time_point> at =
      []() -> std::optional<std::chrono::system_clock::time_point> {
    auto value = environmentValue("VELKARO_START_TRACE");
    if (!value || value->empty()) return std::nullopt;
    char* end = nullptr;
    long long ns = std::strtoll(value->c_str(), &end, 10);
    if (*end != '\0' || ns <= 0) return std::nullopt;
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::nanoseconds(ns)));
  }();
  return at;
}

}  // namespace

bool startTraceOn() { return launched().has_value(); }

void startTrace(std::string_view step) {
  if (!launched()) return;
  double ms =
      std::chrono::duration<double, std::milli>(std::chrono::system_clock::now() - *launched())
          .count();
  // The process's CPU time too, all threads: on a busy machine it moves less than the wall time.
  double cpu = 1000.0 * double(std::clock()) / CLOCKS_PER_SEC;
  std::fprintf(stderr, "start: %.*s | %.1f ms | cpu %.1f ms\n", int(step.size()), step.data(), ms,
               cpu);
  std::fflush(stderr);
}

void startTraceEnd(std::string_view step, std::string_view drawnWith) {
  startTrace(step);
  if (launched()) {
    // The peak resident memory so far, where the system tells it cheaply; and how much of what is
    // resident now is a software OpenGL driver (Mesa's llvmpipe with LLVM, under a virtual
    // display), which a machine with a graphics card does not load.
    long peakKiB = 0, driverKiB = 0;
    bool driver = false;
    char line[512];
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
      while (std::fgets(line, sizeof line, f))
        if (std::string_view(line).starts_with("VmHWM:")) peakKiB = std::atol(line + 6);
      std::fclose(f);
    }
    if (std::FILE* f = std::fopen("/proc/self/smaps", "r")) {
      while (std::fgets(line, sizeof line, f)) {
        std::string_view l(line);
        if (l.starts_with("Rss:")) {
          if (driver) driverKiB += std::atol(line + 4);
        } else if (l.find('-') < l.find(' ') && l.find(' ') != l.npos) {
          driver = l.find("libLLVM") != l.npos || l.find("/dri/") != l.npos;
        }
      }
      std::fclose(f);
    }
    if (peakKiB > 0)
      std::fprintf(stderr, "start: peak memory | %ld MiB | software OpenGL %ld MiB | %.*s\n",
                   peakKiB / 1024, driverKiB / 1024, int(drawnWith.size()), drawnWith.data());
  }
  std::fflush(nullptr);
  std::_Exit(0);
}

}  // namespace velkaro
