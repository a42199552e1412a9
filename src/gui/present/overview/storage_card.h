// The overview's storage card: its title, and the used share with the used and free amounts,
// shown only when the free space lies between 1 byte and the total.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "gui/present/paint.h"
#include "inspect/analysis/overview.h"

namespace velkaro::gui::present {

struct StorageAmount {
  std::string label{};  // the tooltip and accessible name, not written out
  std::string text{};
  Paint dot{};
};

struct StorageCard {
  bool shown = false;       // the total is at least 1
  std::string title{};      // "Storage · 128 GB"
  bool hasDetails = false;  // a breakdown exists, so the "Details" button shows
  bool showUsage = false;   // 1 <= free <= total: the bar and the two amounts
  double usedFraction = 0;  // of the bar's width, in the accent colour
  StorageAmount used{};     // "96.00 GB (75%)"
  StorageAmount free{};     // "32.00 GB"
};

StorageCard storageCard(const inspect::Overview& overview);

}  // namespace velkaro::gui::present
