#include "gui/theme.h"

#include <gtest/gtest.h>

#include <QSvgRenderer>

#include "gui/icons.h"

namespace velkaro::gui {
namespace {

TEST(Palette, TintMultipliesOpacityInSteps) {
  struct Case {
    QColor in;
    double factor;
    int alpha;
  } cases[] = {
      {QColor(10, 20, 30), 0.14, 36},  // 35.7 rounds up
      {QColor(10, 20, 30), 0.1, 26},   // 25.5 rounds half away from zero
      {QColor(10, 20, 30, 100), 0.5, 50}, {QColor(10, 20, 30), 2.0, 255},  // held at opaque
      {QColor(10, 20, 30), -1.0, 0},                                       // held at clear
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.factor);
    QColor out = tint(c.in, c.factor);
    EXPECT_EQ(out.alpha(), c.alpha);
    EXPECT_EQ(out.rgb(), c.in.rgb());
  }
}

TEST(Palette, PaintResolvesRoleOrFixedColourThenTints) {
  Palette light = lightTheme(), dark = darkTheme();
  using present::Paint;
  using present::ThemeRole;
  EXPECT_EQ(paintColor(light, Paint::of(ThemeRole::Warning)), light.warning);
  EXPECT_EQ(paintColor(dark, Paint::of(ThemeRole::Warning)), dark.warning);
  QColor faint = paintColor(dark, Paint::of(ThemeRole::Accent, 0.1));
  EXPECT_EQ(faint.rgb(), dark.accent.rgb());
  EXPECT_EQ(faint.alpha(), 26);
  QColor fixed = paintColor(light, Paint::fixed(present::kInfoBlue, 0.5));
  EXPECT_EQ(fixed.rgb(), kInfoBlue.rgb());
  EXPECT_EQ(fixed.alpha(), 128);
}

TEST(Palette, SidebarMixesTowardText) {
  QColor out = mix(QColor("#ffffff"), QColor("#000000"), 0.035);
  EXPECT_EQ(out, QColor(246, 246, 246));
}

TEST(Palette, StatusColoursAndIcons) {
  Palette t = lightTheme();
  struct Case {
    int status;
    QColor color;
    const char* icon;
  } cases[] = {
      {1, t.success, "check"}, {2, kInfoBlue, "info"},   {3, t.warning, "warning"},
      {4, t.danger, "cross"},  {0, t.muted, "question"}, {9, t.muted, "question"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    auto s = static_cast<inspect::Status>(c.status);
    EXPECT_EQ(statusColor(t, s), c.color);
    EXPECT_STREQ(statusIcon(s), c.icon);
  }
}

TEST(Palette, DotColourByPhase) {
  Palette t = darkTheme();
  using S = inspect::Status;
  struct Case {
    phase p;
    std::optional<S> verdict;
    QColor dot;
  } cases[] = {
      {phaseConnecting, std::nullopt, kInfoBlue}, {phaseInspecting, S::Fail, kInfoBlue},
      {phasePairing, std::nullopt, t.warning},    {phaseFailed, S::Pass, t.danger},
      {phaseOverview, std::nullopt, t.accent},    {phaseOverview, S::Warn, t.warning},
      {phaseReport, S::Pass, t.success},          {phaseReport, S::Info, kInfoBlue},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.p));
    EXPECT_EQ(dotColor(t, c.p, c.verdict), c.dot);
  }
}

TEST(Palette, DotLegendTellsStatesFromVerdictsOfTheSameColour) {
  const inspect::Verdict warn{"Some items need attention", inspect::Status::Warn};
  const inspect::Verdict fail{"Problems found, check carefully", inspect::Status::Fail};
  struct Case {
    phase p;
    std::optional<inspect::Verdict> verdict;
    DotLegend want;
  } cases[] = {
      {phasePairing, std::nullopt, {true, "Waiting for trust"}},
      {phaseReport, warn, {false, "Some items need attention"}},
      {phaseFailed, std::nullopt, {true, "Stopped with an error"}},
      {phaseReport, fail, {false, "Problems found, check carefully"}},
      {phaseOverview, std::nullopt, {false, "Read, not inspected yet"}},
      {phaseConnecting, std::nullopt, {true, "Connecting to the device"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want.tip);
    EXPECT_EQ(dotLegend("en", c.p, c.verdict), c.want);
  }
  // Amber and red each stand for a state and a verdict; the ring or fill tells them apart.
  EXPECT_EQ(dotColor(lightTheme(), phasePairing, std::nullopt),
            dotColor(lightTheme(), phaseReport, inspect::Status::Warn));
}

TEST(Palette, DarkPaletteChoosesDarkTheme) {
  EXPECT_EQ(themeForPalette(QColor("#202020"), QColor("#f0f0f0")).background,
            darkTheme().background);
  EXPECT_EQ(themeForPalette(QColor("#f0f0f0"), QColor("#202020")).background,
            lightTheme().background);
}

TEST(Icons, EveryIconIsValidSvgInTheGivenColour) {
  const char* names[] = {"device", "refresh", "copy",     "download", "check",   "warning",
                         "cross",  "info",    "question", "bolt",     "inspect", "hand",
                         "globe",  "heart",   "cycle",    "external", "plug"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    auto svg = iconSvg(name, QColor("#123456"));
    ASSERT_TRUE(svg);
    EXPECT_TRUE(QSvgRenderer(QByteArray::fromStdString(*svg)).isValid());
    EXPECT_NE(svg->find("#123456"), std::string::npos);
    EXPECT_NE(svg->find(R"(viewBox="0 0 24 24")"), std::string::npos);
  }
  auto bolt = *iconSvg("bolt", QColor("#123456"));
  EXPECT_NE(bolt.find(R"(fill="#123456")"), std::string::npos);
  EXPECT_NE(bolt.find(R"(stroke="none")"), std::string::npos);
  auto plug = *iconSvg("plug", QColor("#123456"));
  EXPECT_NE(plug.find(R"(stroke-width="2")"), std::string::npos);
  EXPECT_NE(plug.find(R"(fill="none")"), std::string::npos);
  EXPECT_FALSE(iconSvg("nothing", QColor("#123456")));
}

}  // namespace
}  // namespace velkaro::gui
