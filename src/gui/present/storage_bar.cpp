#include "gui/present/storage_bar.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velkaro::gui::present {
namespace {

constexpr double kTurn = 2 * std::numbers::pi;

// The angle on a corner circle about centre x `cx` of the outline point at `x`: on the top
// corners measured past half a turn, on the bottom ones below it.
double topAngle(double x, double cx, double r) {
  return kTurn - std::acos(std::clamp((x - cx) / r, -1.0, 1.0));
}
double bottomAngle(double x, double cx, double r) {
  return std::acos(std::clamp((x - cx) / r, -1.0, 1.0));
}

void lineTo(Path& p, Point to) {
  p.push_back({p.empty() ? PathElement::Kind::Move : PathElement::Kind::Line, to});
}

}  // namespace

Path clippedToRoundedRect(double x0, double x1, double width, double height, double radius) {
  const double r = std::clamp(radius, 0.0, std::min(width, height) / 2);
  Path p;
  if (x1 <= x0) return p;
  const double left = r;
  const double right = width - r;
  // Along the top from x0 to x1, clockwise.
  if (x0 < left && r > 0)
    appendArc(p, {left, r}, r, topAngle(x0, left, r), topAngle(std::min(x1, left), left, r));
  if (x1 > left && x0 < right) {
    lineTo(p, {std::max(x0, left), 0});
    lineTo(p, {std::min(x1, right), 0});
  }
  if (x1 > right && r > 0)
    appendArc(p, {right, r}, r, topAngle(std::max(x0, right), right, r), topAngle(x1, right, r));
  // Back along the bottom from x1 to x0.
  if (x1 > right && r > 0)
    appendArc(p, {right, height - r}, r, bottomAngle(x1, right, r),
              bottomAngle(std::max(x0, right), right, r));
  if (x1 > left && x0 < right) {
    lineTo(p, {std::min(x1, right), height});
    lineTo(p, {std::max(x0, left), height});
  }
  if (x0 < left && r > 0)
    appendArc(p, {left, height - r}, r, bottomAngle(std::min(x1, left), left, r),
              bottomAngle(x0, left, r));
  p.push_back({PathElement::Kind::Close});
  return p;
}

StorageBar storageBar(double width, std::int64_t total, const std::vector<Usage>& usage,
                      double height) {
  StorageBar bar{{0, 0, width, height},
                 std::min(kStorageBarRadius, height / 2),
                 Paint::of(ThemeRole::Text, 0.08),
                 {}};
  if (total <= 0) return bar;
  double x = 0;
  for (const Usage& u : usage) {
    const double share = static_cast<double>(u.bytes) / static_cast<double>(total);
    if (!(share > 0)) continue;
    const double w = std::max(share * width, kMinimumSliver);
    const double end = std::min(x + w, width);
    if (end > x)
      bar.segments.push_back({{x, 0, end - x, height},
                              clippedToRoundedRect(x, end, width, height, bar.radius),
                              u.paint});
    x += w;
  }
  return bar;
}

}  // namespace velkaro::gui::present
