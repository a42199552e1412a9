// The report's banner: the verdict when nothing failed or warned, else the first three issues in
// their own colours with the number of all issues, and the report's time.
#pragma once

#include <string>
#include <vector>

#include "gui/present/paint.h"
#include "inspect/analysis/report.h"

namespace velkaro::gui::present {

struct BannerIssue {
  std::string text{};  // the check's title and value, marks kept for the page's mask
  Paint paint{};

  bool operator==(const BannerIssue&) const = default;
};

struct ReportBanner {
  std::string icon{};
  Paint paint{};                      // the verdict's colour, for the icon
  Paint fill{};                       // the verdict's colour tinted by 0.12
  Paint border{};                     // the verdict's colour tinted by 0.3
  std::string verdictText{};          // shown only when there are no issues
  std::vector<BannerIssue> issues{};  // at most three, each after a muted "·" but the first
  std::string total{};  // "5 in all" when there are more than three issues, else empty
  std::string time{};   // local time, empty for the zero time
};

ReportBanner reportBanner(const inspect::Report& report);

}  // namespace velkaro::gui::present
