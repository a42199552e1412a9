// BatteryGlyphItem: the battery details' drawn battery (terminal, body, charge gradient and
// highlight), painted from the glyph's computed layout for the item's own size.
#pragma once

#include <QtQml/qqmlregistration.h>

#include "gui/drawn/drawn_item.h"

namespace velkaro::gui {

// The base is named in full: the type registrar of Qt 6.4 matches it by its qualified name only.
class BatteryGlyphItem : public velkaro::gui::DrawnItem {
  Q_OBJECT
  QML_ELEMENT
  // The current level in percent; below 0 when the battery reports none.
  Q_PROPERTY(int level READ level WRITE setLevel NOTIFY levelChanged)

 public:
  explicit BatteryGlyphItem(QQuickItem* parent = nullptr);

  int level() const { return percent; }
  void setLevel(int l);

  void paint(QPainter* painter) override;

 signals:
  void levelChanged();

 private:
  int percent = -1;
};

}  // namespace velkaro::gui
