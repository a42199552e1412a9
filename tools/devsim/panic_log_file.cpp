#include "devsim/panic_log_file.h"

#include <fmt/format.h>

#include <ctime>
#include <nlohmann/json.hpp>

#include "base/local_time.h"

namespace velkaro::devsim {
namespace {

using nlohmann::ordered_json;

std::tm utc(std::chrono::system_clock::time_point when) {
  return utcCalendar(std::chrono::system_clock::to_time_t(when)).value_or(std::tm{});
}

// "2026-12-28 13:03:10.00 +0000", the form of the header's and the body's dates.
std::string stamp(std::chrono::system_clock::time_point when) {
  const std::tm t = utc(when);
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}.00 +0000", t.tm_year + 1900, t.tm_mon + 1,
                     t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}

std::string incident(int serial) {
  return fmt::format("8E3C1A52-6B0D-4F7E-9A21-{:012X}", 0x3D5C7B9E0000u + unsigned(serial));
}

std::string buildOf(const std::string& osVersion) {
  const auto open = osVersion.rfind('(');
  const auto close = osVersion.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return osVersion;
  return osVersion.substr(open + 1, close - open - 1);
}

}  // namespace

std::string panicLogName(std::chrono::system_clock::time_point when) {
  const std::tm t = utc(when);
  return fmt::format("panic-full-{:04}-{:02}-{:02}-{:02}{:02}{:02}.ips", t.tm_year + 1900,
                     t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}

std::string panicLogFile(const PanicLogFacts& f) {
  ordered_json header = {{"bug_type", "210"},
                         {"timestamp", stamp(f.when)},
                         {"os_version", f.osVersion},
                         {"roots_installed", 0},
                         {"incident_id", incident(f.serial)}};
  std::string out = header.dump() + "\n";
  if (f.textBody) {
    out += fmt::format(
        "Incident Identifier: {}\nCrashReporter Key:   5a7c9e1b3d5f7a9c1e3b5d7f9a1c3e5b7d9f1a3c\n"
        "Hardware Model:      {}\nDate/Time:           {}\nOS Version:          {}\n\n{}\n",
        incident(f.serial), f.product, stamp(f.when), f.osVersion, f.panicString);
    return out;
  }
  const std::string build = buildOf(f.osVersion);
  ordered_json body = {
      {"build", f.osVersion},
      {"product", f.product},
      {"socId", "0x00008030"},
      {"kernel",
       "Darwin Kernel Version 23.3.0: Wed Dec 20 21:53:53 PST 2023; "
       "root:xnu-10002.82.4~3/RELEASE_ARM64_T8030"},
      {"incident", incident(f.serial)},
      {"crashReporterKey", "c1a6e3d7f0b24a9e8d5c2b1a0f9e8d7c6b5a4f3e"},
      {"date", stamp(f.when)},
      {"panicString", f.panicString +
                          "\nDebugger message: panic\nMemory ID: 0x6\n"
                          "OS release type: User\nOS version: " +
                          build + "\n"},
      {"panicFlags", "0x902"},
      {"otherString", "\n** Stackshot Succeeded ** Bytes Traced 164328 **\n"},
      {"memoryStatus",
       {{"compressorSize", 8123},
        {"memoryPages", {{"active", 120033}, {"wired", 53201}, {"free", 3012}}},
        {"pageSize", 16384}}},
      {"processByPid",
       {{"0", {{"pid", 0}, {"procname", "kernel_task"}}},
        {"1", {{"pid", 1}, {"procname", "launchd"}}}}},
      {"binaryImages", ordered_json::array({ordered_json::array(
                           {"9D2A3B4C-5E6F-7081-92A3-B4C5D6E7F809", 0, "T"})})},
  };
  out += body.dump();
  return out;
}

}  // namespace velkaro::devsim
