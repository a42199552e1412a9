#include "packaging/mark/mark.h"

#include <fmt/format.h>

#include <QPainter>
#include <QSvgRenderer>

#include "gui/drawn/icons.h"
#include "gui/theme/theme.h"

namespace velkaro::packaging {
namespace {

// The sidebar draws the mark 34 units wide with corners of radius 9 and a 20-unit icon.
constexpr double kSidebarSize = 34, kSidebarRadius = 9, kSidebarIcon = 20;

std::string hex(const QColor& c) { return c.name(QColor::HexRgb).toStdString(); }

}  // namespace

std::string markSvg(int size) {
  const double scale = size / kSidebarSize;
  const double icon = kSidebarIcon * scale;
  const double inset = (size - icon) / 2;
  // The icon set gives a whole document drawn in a 24-unit view box. Its contents go into a group
  // moved and scaled to the icon's place: Qt's SVG renderer ignores the place of a nested <svg>.
  std::string glyph = gui::iconSvg("inspect", gui::kWhite).value_or("");
  for (std::string_view attribute :
       {R"( xmlns="http://www.w3.org/2000/svg")", R"( viewBox="0 0 24 24")", R"( width="24")",
        R"( height="24")"})
    if (auto at = glyph.find(attribute); at != std::string::npos) glyph.erase(at, attribute.size());
  if (glyph.starts_with("<svg ") && glyph.ends_with("</svg>")) {
    glyph = fmt::format(R"svg(<g transform="translate({0:g} {0:g}) scale({1:g})" {2}</g>)svg",
                        inset, icon / 24, glyph.substr(5, glyph.size() - 5 - 6));
  }
  return fmt::format(
      R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {0} {0}" width="{0}" height="{0}">)"
      R"(<defs><linearGradient id="mark" x1="0" y1="0" x2="1" y2="0">)"
      R"(<stop offset="0" stop-color="{1}"/><stop offset="1" stop-color="{2}"/>)"
      R"(</linearGradient></defs>)"
      R"svg(<rect width="{0}" height="{0}" rx="{3:g}" fill="url(#mark)"/>{4}</svg>)svg"
      "\n",
      size, hex(gui::kLogoFrom), hex(gui::kLogoTo), kSidebarRadius * scale, glyph);
}

QImage markImage(int size) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QSvgRenderer renderer(QByteArray::fromStdString(markSvg(size)));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter);
  return image;
}

}  // namespace velkaro::packaging
