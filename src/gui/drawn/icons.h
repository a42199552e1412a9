// The icon set: small SVG documents drawn in a given colour, served to the views as images.
#pragma once

#include <QColor>
#include <QQuickImageProvider>
#include <optional>
#include <string>
#include <string_view>

namespace velkaro::gui {

// The SVG document of the icon `name` (view box 24 by 24) in `color`; none for an unknown name.
std::optional<std::string> iconSvg(std::string_view name, const QColor& color);

// Serves "image://icons/NAME/RRGGBB" (optionally AARRGGBB) at the requested size.
class IconProvider : public QQuickImageProvider {
 public:
  IconProvider();
  QImage requestImage(const QString& id, QSize* size, const QSize& requested) override;
};

}  // namespace velkaro::gui
