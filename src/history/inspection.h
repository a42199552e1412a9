// Inspection: one stored inspection as the history keeps it, the columns a list or a search needs
// beside the whole report JSON; Filter: which phone's inspections a question is about.
#pragma once

#include <cstdint>
#include <string>

#include "inspect/record/status.h"

namespace velkaro::history {

struct Inspection {
  std::int64_t id = 0;      // given by the store
  std::int64_t timeMs = 0;  // the report's time, milliseconds since 1970 (UTC)
  std::string udid{};
  std::string serial{};
  std::string imei{};
  std::string imei2{};
  std::string deviceName{};
  std::string model{};
  std::string ios{};
  inspect::Status verdict = inspect::Status::Unknown;
  std::string verdictText{};  // in the report's language
  std::string firstIssue{};   // in the report's language; empty without issues
  std::string lang{};
  std::string report{};  // the report JSON; empty in lists that did not ask for it
};

// A phone by UDID or serial number. With both, an inspection of either matches: that is how a
// phone whose serial number changed under the same UDID (or the reverse) is still found.
struct Filter {
  std::string udid{};
  std::string serial{};
  bool any() const { return !udid.empty() || !serial.empty(); }
};

}  // namespace velkaro::history
