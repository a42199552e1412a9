#include "gui/drawn_item.h"

#include <QtQml/qqml.h>

#include <mutex>

#include "gui/battery_glyph_item.h"
#include "gui/ring_item.h"
#include "gui/storage_bar_item.h"

namespace velkaro::gui {

DrawnItem::DrawnItem(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void DrawnItem::setThemeObject(Theme* t) {
  if (t == source) return;
  source = t;
  colors = t ? t->palette() : lightTheme();
  emit themeChanged();
  update();
}

void registerDrawnItems() {
  static std::once_flag once;
  std::call_once(once, [] {
    qmlRegisterType<RingItem>("Velkaro.Drawn", 1, 0, "Ring");
    qmlRegisterType<BatteryGlyphItem>("Velkaro.Drawn", 1, 0, "BatteryGlyph");
    qmlRegisterType<StorageBarItem>("Velkaro.Drawn", 1, 0, "StorageBar");
  });
}

}  // namespace velkaro::gui
