// The battery details' drawn battery: terminal, body, the charge with its gradient and the
// highlight over it, laid out in a box of the given position and size.
#pragma once

#include <optional>

#include "gui/present/paint.h"
#include "gui/present/path.h"
#include "inspect/analysis/battery.h"

namespace velkaro::gui::present {

struct RoundedRect {
  Rect rect{};
  double radius = 0;

  bool operator==(const RoundedRect&) const = default;
};

struct BatteryGlyph {
  RoundedRect terminal{};
  Paint terminalPaint{};
  RoundedRect body{};
  Paint bodyFill{};
  Paint bodyStroke{};
  double bodyStrokeWidth = 1.5;
  std::optional<RoundedRect> charge{};  // with a level above 0
  Paint gradientFrom{};                 // at 90 degrees, from the left
  Paint gradientTo{};
  RoundedRect highlight{};
  Paint highlightPaint{};
};

// The level is the current percentage over 100 (at most 1) when the battery has one; the charge
// runs from the accent to the success colour, or is all warning at 20 % and below.
BatteryGlyph batteryGlyph(const inspect::Battery& b, Rect box);

}  // namespace velkaro::gui::present
