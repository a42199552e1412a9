// ReadAnalyticsBattery: finds the newest analytics logs among the crash reports and takes the
// battery gauge's values from the first that has them, keeping a record of what it saw.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/error.h"
#include "lockdown/client.h"
#include "services/panic_log.h"
#include "services/service_host.h"

namespace velkaro::services {

inline constexpr std::string_view kCrashCopyService = "com.apple.crashreportcopymobile";
inline constexpr std::uint64_t kMaxLogSize = 32u << 20;
inline constexpr std::size_t kMaxLogsRead = 15;
inline constexpr std::size_t kListingKept = 200;

struct AnalyticsBattery {
  std::string File;                            // the device path of the log
  std::chrono::system_clock::time_point Date;  // from its name, else its modification time
  std::map<std::string, std::int64_t> Values;  // such as "MaximumCapacityPercent"
};

// What the search saw, for the report's raw appendix.
struct AnalyticsScan {
  std::string MoveErr;                                      // empty when the mover succeeded
  std::map<std::string, std::vector<std::string>> Listing;  // first names of each folder, sorted
  std::map<std::string, std::int64_t> Total;                // number of names of each folder
  std::vector<std::string> Read;                            // logs read, in order of reading
  std::int64_t PanicLogs = 0;                               // panic logs listed in all folders
};

// One panic log that was read, or that could not be.
struct PanicLog {
  std::string File;  // the device path
  // When the panic happened: the log's own date, else the name's, else the modification time.
  std::optional<std::chrono::system_clock::time_point> Date;
  std::optional<PanicFields> Fields;  // set exactly when Err is not
  std::optional<Error> Err;           // why it could not be read or parsed
};

struct AnalyticsResult {
  std::optional<AnalyticsBattery> Battery;
  AnalyticsScan Scan;
  std::optional<Error> Err;  // set exactly when Battery is not
  // The newest panic logs, newest first; none also when the copy service could not be opened.
  std::vector<PanicLog> Panics;
  bool PanicsListed = false;  // the folders were listed, so no panic log means none
};

// In the same conduit session, also reads the newest panic logs (see panic_log.h for the budget).
AnalyticsResult ReadAnalyticsBattery(ServiceHost& host);
AnalyticsResult ReadAnalyticsBattery(lockdown::Client& client);

}  // namespace velkaro::services
