// Row: one labelled value as the cards and dialogs list them, with the colour its value is
// drawn in (none keeps the default text colour).
#pragma once

#include <optional>
#include <string>

#include "gui/present/paint.h"

namespace velkaro::gui::present {

// What an empty value shows in the information, facts and reading cells.
inline constexpr const char* kNoValue = "--";

struct Row {
  std::string label{};  // also the row's key
  std::string value{};
  std::optional<Paint> valuePaint{};
  bool strong = false;  // the value is set at weight 600

  bool operator==(const Row&) const = default;
};

// The value, or a muted "--" when it is empty.
Row placeholderRow(std::string label, std::string value);

}  // namespace velkaro::gui::present
