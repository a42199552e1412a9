#include "gui/present/battery_glyph.h"

#include <algorithm>

namespace velkaro::gui::present {

BatteryGlyph batteryGlyph(const inspect::Battery& b, Rect box) {
  const double x = box.x, y = box.y, w = box.width, h = box.height;
  const double terminalWidth = h / 10.5;
  const double bodyWidth = w - terminalWidth - 3;
  BatteryGlyph g;
  g.terminal = {{x + bodyWidth + 3, y + (h - 0.31 * h) / 2, terminalWidth, 0.31 * h}, 3};
  g.terminalPaint = Paint::of(ThemeRole::Text, 0.18);
  g.body = {{x, y + 4, bodyWidth, h - 8}, h / 6};
  g.bodyFill = Paint::of(ThemeRole::Text, 0.06);
  g.bodyStroke = Paint::of(ThemeRole::Text, 0.14);
  const double level = b.HasCurrentLevel ? static_cast<double>(b.CurrentPercent) / 100 : 0;
  if (!(level > 0)) return g;
  const double shown = std::min(level, 1.0);
  const double chargeWidth = (bodyWidth - 10) * shown;
  // A very short glyph would give a negative corner; the charge then has square corners.
  const double radius = std::max(h / 6 - 5, 0.0);
  g.charge = RoundedRect{{x + 5, y + 9, chargeWidth, h - 18}, radius};
  const bool low = level <= 0.2;
  g.gradientFrom = Paint::of(low ? ThemeRole::Warning : ThemeRole::Accent);
  g.gradientTo = Paint::of(low ? ThemeRole::Warning : ThemeRole::Success);
  g.highlight = {{x + 5, y + 9, chargeWidth, 0.4 * (h - 18)}, radius};
  g.highlightPaint = Paint::fixed(kWhite, 0.18);
  return g;
}

}  // namespace velkaro::gui::present
