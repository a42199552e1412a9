// The overview's inspection card: the verdict in its colour once a report exists and one row per
// category with its status icon, or "--" before an inspection.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/present/paint.h"
#include "inspect/analysis/report.h"

namespace velkaro::gui::present {

struct CategoryRow {
  std::string label{};
  std::optional<inspect::Status> status{};  // none before an inspection: "--" muted
  std::string icon{};
  Paint paint{};
  std::string tooltip{};  // the status's name

  bool operator==(const CategoryRow&) const = default;
};

struct InspectCard {
  std::string verdictText{};  // empty before an inspection
  Paint verdictPaint{};
  std::vector<CategoryRow> categories{};
};

// The six categories in order; a category the report does not list counts as unknown.
InspectCard inspectCard(std::string_view lang, const inspect::Report* report);

}  // namespace velkaro::gui::present
