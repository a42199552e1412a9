// The report's verdict card: the verdict in its colour and one chip per status with the number
// of checks that came out so.
#pragma once

#include <string>
#include <vector>

#include "gui/present/paint.h"
#include "inspect/analysis/report.h"

namespace velkaro::gui::present {

struct StatusChip {
  inspect::Status status = inspect::Status::Pass;
  std::string text{};  // "Pass 3"
  Paint paint{};

  bool operator==(const StatusChip&) const = default;
};

struct VerdictCard {
  std::string text{};
  Paint paint{};
  std::string icon{};
  std::vector<StatusChip> chips{};
};

// Chips in the order pass, info, warn, fail, unknown; pass always, the others only when some
// check has that status. Texts in the report's language.
std::vector<StatusChip> statusChips(const inspect::Report& report);

VerdictCard verdictCard(const inspect::Report& report);

}  // namespace velkaro::gui::present
