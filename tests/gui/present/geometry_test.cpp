#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "gui/present/battery_glyph.h"
#include "gui/present/ring.h"
#include "gui/present/storage_bar.h"

namespace velkaro::gui::present {
namespace {

using Kind = PathElement::Kind;

std::vector<Kind> kinds(const Path& p) {
  std::vector<Kind> out;
  for (const PathElement& e : p) out.push_back(e.kind);
  return out;
}

// How far round the ring's centre a point lies, clockwise from the top, in turns.
double turnsFromTop(Point p, double size) {
  const double a = std::atan2(p.x - size / 2, size / 2 - p.y);
  return (a < 0 ? a + 2 * std::numbers::pi : a) / (2 * std::numbers::pi);
}

TEST(Ring, FourQuarterArcsFromTheTopClockwise) {
  const Path circle = ringCircle(64);
  EXPECT_EQ(kinds(circle), (std::vector<Kind>{Kind::Move, Kind::Cubic, Kind::Cubic, Kind::Cubic,
                                              Kind::Cubic, Kind::Close}));
  const double k = 0.5522848 * 28;
  EXPECT_EQ(circle[0].to, (Point{32, 4}));
  EXPECT_EQ(circle[1].to, (Point{60, 32}));
  EXPECT_EQ(circle[1].c1, (Point{32 + k, 4}));
  EXPECT_EQ(circle[1].c2, (Point{60, 32 - k}));
  EXPECT_EQ(circle[2].to, (Point{32, 60}));
  EXPECT_EQ(circle[3].to, (Point{4, 32}));
  EXPECT_EQ(circle[4].to, (Point{32, 4}));
}

TEST(Ring, TrimmedToTheFractionOfItsLength) {
  struct Case {
    double fraction;
    std::size_t cubics;
    double endTurns;
  } cases[] = {{0.25, 1, 0.25}, {0.5, 2, 0.5}, {0.79, 4, 0.79}, {0.1, 1, 0.1}, {0.999, 4, 0.999}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fraction);
    const Path arc = ringArc(64, c.fraction);
    ASSERT_EQ(arc.size(), c.cubics + 1);
    EXPECT_EQ(arc.front().to, (Point{32, 4}));
    const Point end = arc.back().to;
    EXPECT_NEAR(turnsFromTop(end, 64), c.endTurns, 1e-3);
    EXPECT_NEAR(std::hypot(end.x - 32, end.y - 32), 28, 0.02);
  }
  EXPECT_TRUE(ringArc(64, 0).empty());
  EXPECT_TRUE(ringArc(64, -0.5).empty());
  const Path whole = ringArc(64, 1.7);  // held to the full circle
  ASSERT_EQ(whole.size(), 5u);
  EXPECT_NEAR(whole.back().to.x, 32, 1e-9);
  EXPECT_NEAR(whole.back().to.y, 4, 1e-9);
}

TEST(HealthRing, FractionAndColourByRating) {
  struct Case {
    double health;
    std::string label;
    Paint paint;
  } cases[] = {{79, "79%", Paint::of(ThemeRole::Warning)},
               {91, "91%", Paint::of(ThemeRole::Success)},
               {80, "80%", Paint::of(ThemeRole::Success)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.health);
    inspect::Battery b;
    b.HealthPercent = c.health;
    const auto r = healthRing("en", b);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->label, c.label);
    EXPECT_DOUBLE_EQ(r->fraction, c.health / 100);
    EXPECT_EQ(r->arcPaint, c.paint);
    EXPECT_EQ(r->trackPaint, Paint::of(ThemeRole::Text, 0.08));
  }
  EXPECT_FALSE(healthRing("en", inspect::Battery{}));
}

TEST(BatteryGlyph, LayoutAndChargeColours) {
  struct Case {
    std::optional<std::int64_t> percent;
    std::optional<Paint> from, to;
    double chargeWidth;
  } cases[] = {
      {15, Paint::of(ThemeRole::Warning), Paint::of(ThemeRole::Warning), 179 * 0.15},
      {20, Paint::of(ThemeRole::Warning), Paint::of(ThemeRole::Warning), 179 * 0.2},
      {60, Paint::of(ThemeRole::Accent), Paint::of(ThemeRole::Success), 179 * 0.6},
      {150, Paint::of(ThemeRole::Accent), Paint::of(ThemeRole::Success), 179},
      {0, std::nullopt, std::nullopt, 0},
      {std::nullopt, std::nullopt, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent.value_or(-1));
    inspect::Battery b;
    b.HasCurrentLevel = c.percent.has_value();
    b.CurrentPercent = c.percent.value_or(0);
    const BatteryGlyph g = batteryGlyph(b, {10, 20, 200, 84});
    EXPECT_EQ(g.body, (RoundedRect{{10, 24, 189, 76}, 14}));
    EXPECT_DOUBLE_EQ(g.terminal.rect.x, 10 + 189 + 3);
    EXPECT_DOUBLE_EQ(g.terminal.rect.width, 8);
    EXPECT_DOUBLE_EQ(g.terminal.rect.height, 0.31 * 84);
    EXPECT_DOUBLE_EQ(g.terminal.rect.y + g.terminal.rect.height / 2, 20 + 42);
    ASSERT_EQ(g.charge.has_value(), c.from.has_value());
    if (!g.charge) continue;
    EXPECT_EQ(g.gradientFrom, *c.from);
    EXPECT_EQ(g.gradientTo, *c.to);
    EXPECT_DOUBLE_EQ(g.charge->rect.width, c.chargeWidth);
    EXPECT_EQ(g.charge->rect.x, 15);
    EXPECT_EQ(g.charge->rect.height, 66);
    EXPECT_EQ(g.charge->radius, 9);
    EXPECT_DOUBLE_EQ(g.highlight.rect.height, 0.4 * 66);
    EXPECT_EQ(g.highlightPaint, Paint::fixed(kWhite, 0.18));
  }
}

// Every point the outline passes through lies inside the rounded track, within [x0, x1].
void expectInsideTrack(const Path& p, double x0, double x1, double width) {
  const double r = kStorageBarRadius, h = kStorageBarHeight;
  for (const PathElement& e : p) {
    if (e.kind == Kind::Close) continue;
    EXPECT_GE(e.to.x, x0 - 1e-9);
    EXPECT_LE(e.to.x, x1 + 1e-9);
    const double cx = std::clamp(e.to.x, r, width - r);
    const double dy = e.to.y < r ? r - e.to.y : (e.to.y > h - r ? e.to.y - (h - r) : 0);
    EXPECT_LE(std::hypot(e.to.x - cx, dy), r + 1e-9) << e.to.x << "," << e.to.y;
  }
}

TEST(StorageBar, SharesSliversAndClipping) {
  const std::vector<Usage> usage{
      {"System", 1'000, Paint::fixed(0x8e8e93)},  // a few bytes: a sliver
      {"Apps", 0, Paint::of(ThemeRole::Accent)},  // skipped
      {"Photos", 500'000'000'000, Paint::fixed(0xff9f0a)},
      {"Other", 600'000'000'000, Paint::fixed(0xaf52de)},  // runs past the end
  };
  const StorageBar bar = storageBar(300, 1'000'000'000'000, usage);
  EXPECT_EQ(bar.track, (Rect{0, 0, 300, 22}));
  EXPECT_EQ(bar.radius, 11);
  ASSERT_EQ(bar.segments.size(), 3u);
  EXPECT_EQ(bar.segments[0].rect, (Rect{0, 0, 2, 22}));
  EXPECT_EQ(bar.segments[1].rect, (Rect{2, 0, 150, 22}));
  EXPECT_EQ(bar.segments[2].rect, (Rect{152, 0, 148, 22}));
  EXPECT_EQ(bar.segments[1].paint, Paint::fixed(0xff9f0a));
  for (const BarSegment& s : bar.segments)
    expectInsideTrack(s.outline, s.rect.x, s.rect.x + s.rect.width, 300);

  // The sliver in the left cap follows the circle: at x = 2 the top lies 11 - sqrt(121 - 81)
  // below the track's top edge.
  const Path& sliver = bar.segments[0].outline;
  bool foundCorner = false;
  for (const PathElement& e : sliver)
    if (std::abs(e.to.x - 2) < 1e-9 && std::abs(e.to.y - (11 - std::sqrt(40.0))) < 1e-9)
      foundCorner = true;
  EXPECT_TRUE(foundCorner);

  // A segment away from the caps is its plain rectangle.
  const Path middle = clippedToRoundedRect(50, 100, 300, 22, 11);
  std::vector<Point> corners;
  for (const PathElement& e : middle)
    if (e.kind != Kind::Close) corners.push_back(e.to);
  EXPECT_EQ(corners, (std::vector<Point>{{50, 0}, {100, 0}, {100, 22}, {50, 22}}));

  EXPECT_TRUE(storageBar(300, 0, usage).segments.empty());
}

}  // namespace
}  // namespace velkaro::gui::present
