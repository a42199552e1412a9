#include "gui/present/ring.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "gui/present/overview/battery_card.h"

namespace velkaro::gui::present {
namespace {

struct Cubic {
  Point p0, c1, c2, p1;
};

Point lerp(Point a, Point b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

Point pointAt(const Cubic& c, double t) {
  const Point a = lerp(c.p0, c.c1, t), b = lerp(c.c1, c.c2, t), d = lerp(c.c2, c.p1, t);
  return lerp(lerp(a, b, t), lerp(b, d, t), t);
}

// The first part of a cubic, up to parameter t (de Casteljau).
Cubic headOf(const Cubic& c, double t) {
  const Point a = lerp(c.p0, c.c1, t), b = lerp(c.c1, c.c2, t), d = lerp(c.c2, c.p1, t);
  const Point ab = lerp(a, b, t), bd = lerp(b, d, t);
  return {c.p0, a, ab, lerp(ab, bd, t)};
}

constexpr int kSamples = 256;

// Cumulative lengths of the cubic at kSamples + 1 evenly spaced parameters.
std::array<double, kSamples + 1> lengths(const Cubic& c) {
  std::array<double, kSamples + 1> out{};
  Point prev = c.p0;
  for (int i = 1; i <= kSamples; ++i) {
    const Point p = pointAt(c, static_cast<double>(i) / kSamples);
    out[i] = out[i - 1] + std::hypot(p.x - prev.x, p.y - prev.y);
    prev = p;
  }
  return out;
}

// The parameter at which the cubic has run `length`, by the sampled lengths.
double parameterAt(const std::array<double, kSamples + 1>& run, double length) {
  const auto it = std::lower_bound(run.begin(), run.end(), length);
  if (it == run.begin()) return 0;
  if (it == run.end()) return 1;
  const auto i = static_cast<int>(it - run.begin());
  const double span = run[i] - run[i - 1];
  const double within = span > 0 ? (length - run[i - 1]) / span : 0;
  return (i - 1 + within) / kSamples;
}

// Top, right, bottom, left: the quarter arcs clockwise from the top, their handles along the
// tangents at the quarter-arc distance.
std::array<Cubic, 4> quarters(double size) {
  const double c = size / 2;
  const double r = size / 2 - 4;
  const double k = kQuarterArcHandle * r;
  const Point top{c, c - r}, right{c + r, c}, bottom{c, c + r}, left{c - r, c};
  return {Cubic{top, {top.x + k, top.y}, {right.x, right.y - k}, right},
          Cubic{right, {right.x, right.y + k}, {bottom.x + k, bottom.y}, bottom},
          Cubic{bottom, {bottom.x - k, bottom.y}, {left.x, left.y + k}, left},
          Cubic{left, {left.x, left.y - k}, {top.x - k, top.y}, top}};
}

void appendCubic(Path& p, const Cubic& c) {
  p.push_back({PathElement::Kind::Cubic, c.p1, c.c1, c.c2});
}

}  // namespace

Path ringCircle(double size) {
  const auto arcs = quarters(size);
  Path p{{PathElement::Kind::Move, arcs[0].p0}};
  for (const Cubic& c : arcs) appendCubic(p, c);
  p.push_back({PathElement::Kind::Close});
  return p;
}

Path ringArc(double size, double fraction) {
  if (!(fraction > 0)) return {};
  const double f = std::min(fraction, 1.0);
  const auto arcs = quarters(size);
  std::array<std::array<double, kSamples + 1>, 4> runs;
  double total = 0;
  for (std::size_t i = 0; i < arcs.size(); ++i) {
    runs[i] = lengths(arcs[i]);
    total += runs[i].back();
  }
  // Rounding must not leave a speck of an arc after a whole quarter.
  const double tolerance = total * 1e-9;
  double left = f * total;
  Path p{{PathElement::Kind::Move, arcs[0].p0}};
  for (std::size_t i = 0; i < arcs.size() && left > tolerance; ++i) {
    if (left >= runs[i].back() - tolerance) {
      appendCubic(p, arcs[i]);
      left -= runs[i].back();
      continue;
    }
    appendCubic(p, headOf(arcs[i], parameterAt(runs[i], left)));
    break;
  }
  return p;
}

Ring ring(std::string label, double fraction, Paint paint, double size) {
  return {std::move(label),        fraction, ringCircle(size), Paint::of(ThemeRole::Text, 0.08),
          ringArc(size, fraction), paint};
}

std::optional<Ring> healthRing(std::string_view lang, const inspect::Battery& b) {
  const double h = shownHealth(b);
  if (h <= 0) return std::nullopt;
  return ring(shownHealthText(lang, b), h / 100, statusPaint(b.Rating(lang).second));
}

}  // namespace velkaro::gui::present
