#include "packaging/mark/mark.h"

#include <gtest/gtest.h>

#include <QSvgRenderer>

#include "gui/theme/theme.h"

namespace velkaro::packaging {
namespace {

// Within a few steps per channel: the gradient and antialiasing blend neighbouring pixels.
bool near(QColor a, QColor b, int tolerance) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

TEST(Mark, SvgIsOneValidDocumentOfTheAskedSize) {
  std::string svg = markSvg(256);
  QSvgRenderer renderer(QByteArray::fromStdString(svg));
  ASSERT_TRUE(renderer.isValid()) << svg;
  EXPECT_EQ(renderer.defaultSize(), QSize(256, 256));
  // One document: the icon set's own document became a group.
  EXPECT_EQ(svg.find("<svg", 1), std::string::npos) << svg;
}

TEST(Mark, ImageShowsTheGradientSquareWithTheWhiteGlyph) {
  // Twice the sidebar's mark: the glyph's 24-unit box is 40 pixels wide from (14, 14), its lens a
  // ring of radius 10.8 around (31.5, 31.5).
  const int size = 68;
  QImage image = markImage(size);
  ASSERT_EQ(image.size(), QSize(size, size));
  struct Case {
    const char* name;
    QPoint at;
    QColor want;
    int tolerance;
  };
  const Case cases[] = {
      {"rounded corner is transparent", {0, 0}, QColor(0, 0, 0, 0), 0},
      {"left edge starts the gradient", {1, size / 2}, gui::kLogoFrom, 6},
      {"right edge ends the gradient", {size - 2, size / 2}, gui::kLogoTo, 6},
      {"top of the lens ring is white", {31, 20}, gui::kWhite, 40},
      {"inside the lens is the gradient", {31, 25}, QColor(), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QColor got = image.pixelColor(c.at);
    if (c.tolerance < 0)
      EXPECT_FALSE(near(got, gui::kWhite, 40)) << got.name(QColor::HexArgb).toStdString();
    else
      EXPECT_TRUE(near(got, c.want, c.tolerance)) << got.name(QColor::HexArgb).toStdString();
  }
}

}  // namespace
}  // namespace velkaro::packaging
