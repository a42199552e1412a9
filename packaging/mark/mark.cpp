#include "packaging/mark/mark.h"

#include <fmt/format.h>

#include <QPainter>
#include <QSvgRenderer>

#include "gui/icons.h"
#include "gui/theme.h"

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
  // The icon set draws in a 24-unit view box; nested, it scales to the icon's place.
  std::string glyph = gui::iconSvg("inspect", gui::kWhite).value_or("");
  const std::string open = "<svg ";
  if (glyph.starts_with(open))
    glyph = fmt::format("<svg x=\"{:g}\" y=\"{:g}\" {}", inset, inset, glyph.substr(open.size()));
  // The nested document's own width and height would fix it at 24 units.
  for (const char* attribute : {R"( width="24")", R"( height="24")"})
    if (auto at = glyph.find(attribute); at != std::string::npos)
      glyph.erase(at, std::string_view(attribute).size());
  if (auto end = glyph.find('>'); end != std::string::npos)
    glyph.insert(end, fmt::format(R"( width="{:g}" height="{:g}")", icon, icon));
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
