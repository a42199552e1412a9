// Facts: what the comparison of two inspections looks at, read from a stored report JSON. The
// report is written in its own language, so everything here is keyed without words: values
// the phone reported as they are, checks by their status, and labels matched in the report's
// own language to stable keys.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.h"
#include "inspect/record/status.h"

namespace velkaro::history {

// A check's outcome: its status, and its value in the report's language; for facts kept at store
// time also its value as the program words it in English, the same whatever the reader's language.
struct CheckState {
  bool present = false;
  inspect::Status status = inspect::Status::Unknown;
  std::string value{};
  std::string key{};
};

struct BatteryFacts {
  std::string serial{};
  std::string maker{};
  std::string makerKey{};  // the maker in English, with neutral facts
  long health = 0;         // percent, rounded; 0 when unknown
  long cycles = 0;
  bool hasCycles = false;
};

struct Facts {
  std::string lang{};
  // Kept at store time from the report in every language: keys and statuses are compared, the
  // words in `lang` are only shown.
  bool neutral = false;
  std::string udid{};
  std::string serial{};
  std::string imei{};
  std::string imei2{};
  std::string wifiAddress{};
  std::string bluetoothAddress{};
  std::string cellularAddress{};
  std::string logicBoard{};
  std::string ios{};
  std::string storage{};
  std::vector<std::pair<std::string, std::string>> parts{};  // part key, serial; in report order
  std::optional<BatteryFacts> battery{};
  CheckState activationLock;
  std::string icloudBackup{};  // "true", "false" or empty when the phone did not say
  CheckState supervision;
  CheckState management;
  CheckState jailbreak;
  std::vector<std::pair<std::string, std::string>> profiles{};  // identifier, name
  std::optional<std::vector<std::string>> panicLogs{};          // file names; none in older reports
  inspect::Status verdict = inspect::Status::Unknown;
  std::string verdictText{};
  std::string verdictKey{};  // the verdict in English, with neutral facts
  // The first issue as the history's list words it, identifiers unmarked; kept facts only, and
  // empty without issues. Shown, never compared: the verdict already says what changed.
  std::string firstIssue{};
};

// The facts of a report JSON as the report command writes it; an error when it is no such JSON.
Result<Facts> factsOf(std::string_view reportJson);

// The stable key of a part by its label in `lang` ("back-wide", "battery", ...), or the label
// itself for a part without a name of its own; and back from the key to the label in `lang`.
std::string partKey(std::string_view label, std::string_view lang);
std::string partLabel(std::string_view key, std::string_view lang);

}  // namespace velkaro::history
