#include "gui/drawn/icons.h"

#include <fmt/format.h>

#include <QPainter>
#include <QSvgRenderer>
#include <map>

namespace velkaro::gui {
namespace {

struct Shapes {
  const char* body;
  bool filled = false;
};

const std::map<std::string_view, Shapes>& shapes() {
  static const std::map<std::string_view, Shapes> all{
      {"device", {R"(<rect x="6" y="2" width="12" height="20" rx="3"/><path d="M11 18h2"/>)"}},
      {"refresh", {R"(<path d="M20 11a8 8 0 1 0-2.3 5.7"/><path d="M20 4v7h-7"/>)"}},
      {"copy",
       {R"(<rect x="9" y="9" width="12" height="12" rx="2"/><path d="M5 15H4a1 1 0 0 1-1-1V4a1 1 0 0 1 1-1h10a1 1 0 0 1 1 1v1"/>)"}},
      {"download", {R"(<path d="M12 3v12"/><path d="m7 10 5 5 5-5"/><path d="M5 21h14"/>)"}},
      {"folder",
       {R"(<path d="M3 6a2 2 0 0 1 2-2h4l2 2h8a2 2 0 0 1 2 2v10a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2z"/>)"}},
      {"file",
       {R"(<path d="M14 3H7a2 2 0 0 0-2 2v14a2 2 0 0 0 2 2h10a2 2 0 0 0 2-2V8z"/><path d="M14 3v5h5"/>)"}},
      {"check", {R"(<path d="m5 12 5 5 9-10"/>)"}},
      {"warning", {R"(<path d="M12 3 2 20h20L12 3z"/><path d="M12 10v4"/><path d="M12 17h.01"/>)"}},
      {"cross", {R"(<path d="M6 6l12 12"/><path d="M18 6 6 18"/>)"}},
      {"info", {R"(<circle cx="12" cy="12" r="9"/><path d="M12 11v5"/><path d="M12 8h.01"/>)"}},
      {"question",
       {R"(<circle cx="12" cy="12" r="9"/><path d="M9.5 9.5a2.5 2.5 0 0 1 5 0c0 1.7-2.5 2-2.5 3.5"/><path d="M12 17h.01"/>)"}},
      {"bolt", {R"(<path d="M13.5 2 4 13.5h6.5L9.5 22 20 9.5h-6.5L13.5 2z"/>)", true}},
      {"inspect",
       {R"(<circle cx="10.5" cy="10.5" r="6.5"/><path d="m15.4 15.4 5.1 5.1"/><path d="m7.6 10.6 2 2 3.8-3.9"/>)"}},
      {"hand",
       {R"(<path d="M8 13V5.5a1.5 1.5 0 0 1 3 0V12"/><path d="M11 11.5v-2a1.5 1.5 0 0 1 3 0V12"/><path d="M14 10.5a1.5 1.5 0 0 1 3 0V12"/><path d="M17 11.5a1.5 1.5 0 0 1 3 0V16a6 6 0 0 1-6 6h-1.5a6 6 0 0 1-4.6-2.2L4.6 16.4a1.6 1.6 0 0 1 2.4-2L8 15.5"/>)"}},
      {"globe",
       {R"(<circle cx="12" cy="12" r="9"/><path d="M3 12h18"/><path d="M12 3a14 14 0 0 1 0 18"/><path d="M12 3a14 14 0 0 0 0 18"/>)"}},
      {"heart",
       {R"(<path d="M12 20s-7-4.4-7-10a4 4 0 0 1 7-2.6A4 4 0 0 1 19 10c0 5.6-7 10-7 10z"/>)"}},
      {"cycle",
       {R"(<path d="M4 12a8 8 0 0 1 13.7-5.7L20 8.5"/><path d="M20 4v4.5h-4.5"/><path d="M20 12a8 8 0 0 1-13.7 5.7L4 15.5"/><path d="M4 20v-4.5h4.5"/>)"}},
      {"external",
       {R"(<path d="M14 4h6v6"/><path d="M20 4 11 13"/><path d="M18 14v5a1 1 0 0 1-1 1H5a1 1 0 0 1-1-1V7a1 1 0 0 1 1-1h5"/>)"}},
      {"plug",
       {R"(<path d="M9 2v6"/><path d="M15 2v6"/><path d="M6 8h12v3a6 6 0 0 1-12 0V8z"/><path d="M12 17v5"/>)"}},
  };
  return all;
}

}  // namespace

std::optional<std::string> iconSvg(std::string_view name, const QColor& color) {
  auto it = shapes().find(name);
  if (it == shapes().end()) return std::nullopt;
  std::string rgb = color.name(QColor::HexRgb).toStdString();
  std::string opacity = fmt::format("{:.3f}", color.alphaF());
  std::string paint =
      it->second.filled
          ? fmt::format(R"(fill="{}" fill-opacity="{}" stroke="none")", rgb, opacity)
          : fmt::format(
                R"(fill="none" stroke="{}" stroke-opacity="{}" stroke-width="2" stroke-linecap="round" stroke-linejoin="round")",
                rgb, opacity);
  return fmt::format(
      R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width="24" height="24" {}>{}</svg>)",
      paint, it->second.body);
}

IconProvider::IconProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage IconProvider::requestImage(const QString& id, QSize* size, const QSize& requested) {
  QString name = id.section('/', 0, 0);
  QColor color(QStringLiteral("#") + id.section('/', 1, 1));
  QSize out = requested.isValid() && !requested.isEmpty() ? requested : QSize(24, 24);
  if (size) *size = out;
  QImage image(out, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  auto svg = iconSvg(name.toStdString(), color.isValid() ? color : QColor(Qt::black));
  if (!svg) return image;
  QSvgRenderer renderer(QByteArray::fromStdString(*svg));
  QPainter painter(&image);
  renderer.render(&painter);
  return image;
}

}  // namespace velkaro::gui
