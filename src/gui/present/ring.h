// The health ring: a faint full circle and over it the same circle from the top clockwise,
// trimmed to a fraction of its length, both built of four cubic quarter arcs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "gui/present/paint.h"
#include "gui/present/path.h"
#include "inspect/analysis/battery.h"

namespace velkaro::gui::present {

inline constexpr double kRingSize = 64;
inline constexpr double kRingStroke = 6;

// The full circle about the box's centre with radius half its size less 4: four quarter arcs
// from the top clockwise.
Path ringCircle(double size);

// The circle from the top clockwise, trimmed to `fraction` (held to 0..1) of its length; empty
// when the fraction is not above 0.
Path ringArc(double size, double fraction);

struct Ring {
  std::string label{};
  double fraction = 0;
  Path track{};
  Paint trackPaint{};
  Path arc{};
  Paint arcPaint{};
};

Ring ring(std::string label, double fraction, Paint paint, double size = kRingSize);

// The battery's health ring: the shown health rounded as its label, filled to health / 100 in
// the colour of the battery's rating; none when the health is not above 0.
std::optional<Ring> healthRing(std::string_view lang, const inspect::Battery& b);

}  // namespace velkaro::gui::present
