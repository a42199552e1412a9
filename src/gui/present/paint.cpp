#include "gui/present/paint.h"

#include <algorithm>
#include <cmath>

namespace velkaro::gui::present {

int tintedAlpha(int alpha, double factor) {
  return static_cast<int>(std::clamp(std::lround(alpha * factor), 0L, 255L));
}

Paint statusPaint(inspect::Status s) {
  switch (s) {
    case inspect::Status::Pass:
      return Paint::of(ThemeRole::Success);
    case inspect::Status::Info:
      return Paint::fixed(kInfoBlue);
    case inspect::Status::Warn:
      return Paint::of(ThemeRole::Warning);
    case inspect::Status::Fail:
      return Paint::of(ThemeRole::Danger);
    default:
      return Paint::of(ThemeRole::MutedText);
  }
}

}  // namespace velkaro::gui::present
