// The icon name of a status, shared by the window's status colours and the report's cards.
#pragma once

#include "inspect/record/status.h"

namespace velkaro::gui::present {

// "check", "info", "warning", "cross", or "question" for unknown and out-of-range values.
constexpr const char* statusIcon(inspect::Status s) {
  switch (s) {
    case inspect::Status::Pass:
      return "check";
    case inspect::Status::Info:
      return "info";
    case inspect::Status::Warn:
      return "warning";
    case inspect::Status::Fail:
      return "cross";
    default:
      return "question";
  }
}

}  // namespace velkaro::gui::present
