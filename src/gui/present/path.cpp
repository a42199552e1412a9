#include "gui/present/path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velkaro::gui::present {

void appendArc(Path& path, Point center, double radius, double from, double to) {
  const auto at = [&](double a) {
    return Point{center.x + radius * std::cos(a), center.y + radius * std::sin(a)};
  };
  const Point start = at(from);
  path.push_back({path.empty() ? PathElement::Kind::Move : PathElement::Kind::Line, start});
  if (to == from) return;
  const double quarter = std::numbers::pi / 2;
  const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(to - from) / quarter - 1e-9)));
  const double step = (to - from) / pieces;
  // The handle length of a cubic through an arc of angle step: 4/3 tan(step/4) of the radius,
  // which is the quarter-arc constant for a quarter turn.
  const double handle = radius * 4.0 / 3.0 * std::tan(step / 4);
  for (int i = 0; i < pieces; ++i) {
    const double a0 = from + step * i;
    const double a1 = a0 + step;
    const Point p0 = at(a0);
    const Point p1 = at(a1);
    path.push_back({PathElement::Kind::Cubic, p1,
                    Point{p0.x - handle * std::sin(a0), p0.y + handle * std::cos(a0)},
                    Point{p1.x + handle * std::sin(a1), p1.y - handle * std::cos(a1)}});
  }
}

}  // namespace velkaro::gui::present
