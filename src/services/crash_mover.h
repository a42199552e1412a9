// The crash-report mover: asks the device to move pending reports (analytics logs among them)
// into the folder that the crash-report copy service shows.
#pragma once

#include <chrono>
#include <string_view>

#include "services/service_host.h"

namespace velkaro::services {

inline constexpr std::string_view kMoverService = "com.apple.crashreportmover";
inline constexpr std::chrono::seconds kMoverTimeout{60};

// Waits for the mover's "ping", which it sends once the reports were moved.
Result<void> MoveCrashReports(ServiceHost& host);

}  // namespace velkaro::services
