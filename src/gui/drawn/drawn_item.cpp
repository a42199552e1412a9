#include "gui/drawn/drawn_item.h"

namespace velkaro::gui {

DrawnItem::DrawnItem(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void DrawnItem::setThemeMap(const QVariantMap& m) {
  if (m == map) return;
  map = m;
  colors = themeFromMap(m);
  emit themeChanged();
  update();
}

Theme themeFromMap(const QVariantMap& m) {
  Theme t = lightTheme();
  auto take = [&](const char* name, QColor& into) {
    if (auto it = m.find(name); it != m.end() && it->canConvert<QColor>())
      into = it->value<QColor>();
  };
  take("background", t.background);
  take("border", t.border);
  take("text", t.text);
  take("muted", t.muted);
  take("accent", t.accent);
  take("accentText", t.accentText);
  take("danger", t.danger);
  take("warning", t.warning);
  take("success", t.success);
  return t;
}

}  // namespace velkaro::gui
