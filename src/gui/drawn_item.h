// DrawnItem: the base of the window's own painted items (ring, battery glyph, storage bar). It
// paints with the window's Theme the QML hands it, so computed paints resolve against its colours;
// without one, with the light palette.
#pragma once

#include <QPointer>
#include <QQuickPaintedItem>

#include "gui/theme.h"
#include "gui/theme_singleton.h"

namespace velkaro::gui {

class DrawnItem : public QQuickPaintedItem {
  Q_OBJECT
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

// Registers the drawn items as Velkaro.Drawn 1.0: Ring, BatteryGlyph and StorageBar.
void registerDrawnItems();

}  // namespace velkaro::gui
