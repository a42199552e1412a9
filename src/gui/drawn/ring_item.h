// RingItem: the health ring, a faint full circle with the arc of the health over it, drawn from
// the ring's computed outline.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>

#include "gui/drawn/drawn_item.h"

namespace velkaro::gui {

// The base is named in full: the type registrar of Qt 6.4 matches it by its qualified name only.
class RingItem : public velkaro::gui::DrawnItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double fraction READ fraction WRITE setFraction NOTIFY changed)
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)

 public:
  explicit RingItem(QQuickItem* parent = nullptr);

  double fraction() const { return share; }
  void setFraction(double f);
  QColor color() const { return arcColor; }
  void setColor(const QColor& c);

  void paint(QPainter* painter) override;

 signals:
  void changed();

 private:
  double share = 0;
  QColor arcColor;
};

}  // namespace velkaro::gui
