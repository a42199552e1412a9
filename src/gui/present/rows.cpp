#include "gui/present/rows.h"

namespace velkaro::gui::present {

Row placeholderRow(std::string label, std::string value) {
  if (value.empty()) return Row{std::move(label), kNoValue, Paint::of(ThemeRole::MutedText)};
  return Row{std::move(label), std::move(value)};
}

}  // namespace velkaro::gui::present
