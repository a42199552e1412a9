#include "gui/drawn/drawn_item.h"

namespace velkaro::gui {

DrawnItem::DrawnItem(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void DrawnItem::setThemeObject(Theme* t) {
  if (t == source) return;
  source = t;
  colors = t ? t->palette() : lightTheme();
  emit themeChanged();
  update();
}

}  // namespace velkaro::gui
