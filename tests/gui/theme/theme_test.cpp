#include "gui/theme/theme.h"

#include <gtest/gtest.h>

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

TEST(Palette, DarkPaletteChoosesDarkTheme) {
  EXPECT_EQ(themeForPalette(QColor("#202020"), QColor("#f0f0f0")).background,
            darkTheme().background);
  EXPECT_EQ(themeForPalette(QColor("#f0f0f0"), QColor("#202020")).background,
            lightTheme().background);
}

}  // namespace
}  // namespace velkaro::gui
