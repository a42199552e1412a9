// DrawnItem: the base of the window's own painted items (ring, battery glyph, storage bar). It
// holds the theme the QML hands it, so computed paints resolve against the live colours.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QQuickPaintedItem>
#include <QVariantMap>

#include "gui/theme/theme.h"

namespace velkaro::gui {

class DrawnItem : public QQuickPaintedItem {
  Q_OBJECT
  QML_ANONYMOUS
  // The shell's theme map: the nine roles by name.
  Q_PROPERTY(QVariantMap theme READ themeMap WRITE setThemeMap NOTIFY themeChanged)

 public:
  explicit DrawnItem(QQuickItem* parent = nullptr);

  QVariantMap themeMap() const { return map; }
  void setThemeMap(const QVariantMap& m);
  const Theme& theme() const { return colors; }

 signals:
  void themeChanged();

 private:
  QVariantMap map;
  Theme colors = lightTheme();
};

// The theme a shell's theme map describes; roles it lacks keep the light theme's colours.
Theme themeFromMap(const QVariantMap& m);

}  // namespace velkaro::gui
