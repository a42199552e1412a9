// DrawnItem: the base of the window's own painted items (ring, battery glyph, storage bar). It
// paints with the window's Theme the QML hands it, so computed paints resolve against its colours;
// without one, with the light palette.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QPointer>
#include <QQuickPaintedItem>

#include "gui/theme/theme.h"
#include "gui/theme/theme_singleton.h"

namespace velkaro::gui {

class DrawnItem : public QQuickPaintedItem {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(velkaro::gui::Theme* theme READ themeObject WRITE setThemeObject NOTIFY themeChanged)

 public:
  explicit DrawnItem(QQuickItem* parent = nullptr);

  Theme* themeObject() const { return source; }
  void setThemeObject(Theme* t);
  const Palette& theme() const { return colors; }

 signals:
  void themeChanged();

 private:
  QPointer<Theme> source;
  Palette colors = lightTheme();
};

}  // namespace velkaro::gui
