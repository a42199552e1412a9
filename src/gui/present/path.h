// Path: outlines for the custom-drawn items, as moves, lines and cubic Bézier segments, so the
// window can hand them to any painter.
#pragma once

#include <vector>

namespace velkaro::gui::present {

struct Point {
  double x = 0;
  double y = 0;

  bool operator==(const Point&) const = default;
};

struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  bool operator==(const Rect&) const = default;
};

struct PathElement {
  enum class Kind { Move, Line, Cubic, Close };
  Kind kind = Kind::Move;
  Point to{};
  Point c1{};  // the control points of a cubic
  Point c2{};
};

using Path = std::vector<PathElement>;

// The control-point distance of a cubic that follows a quarter of a circle, per unit of radius.
inline constexpr double kQuarterArcHandle = 0.5522848;

// Cubics that follow the circle about `center` from angle `from` to angle `to` (radians, y
// pointing down, so growing angles run clockwise on screen), one per quarter turn at most.
// Appends to `path`, starting with a line to the arc's first point unless the path is empty.
void appendArc(Path& path, Point center, double radius, double from, double to);

}  // namespace velkaro::gui::present
