#include "gui/drawn/ring_item.h"

#include <QPainter>
#include <QPen>

#include "gui/drawn/painter_path.h"
#include "gui/present/ring.h"

namespace velkaro::gui {

RingItem::RingItem(QQuickItem* parent) : DrawnItem(parent) {
  setImplicitSize(present::kRingSize, present::kRingSize);
}

void RingItem::setFraction(double f) {
  if (f == share) return;
  share = f;
  emit changed();
  update();
}

void RingItem::setColor(const QColor& c) {
  if (c == arcColor) return;
  arcColor = c;
  emit changed();
  update();
}

void RingItem::paint(QPainter* painter) {
  const double size = std::min(width(), height());
  // The arc's own colour is resolved by the view model; the track follows the theme here.
  present::Ring r = present::ring({}, share, present::Paint::of(present::ThemeRole::Accent), size);
  painter->setRenderHint(QPainter::Antialiasing);
  painter->translate((width() - size) / 2, (height() - size) / 2);
  painter->setBrush(Qt::NoBrush);
  painter->setPen(QPen(paintColor(theme(), r.trackPaint), present::kRingStroke));
  painter->drawPath(painterPath(r.track));
  if (r.arc.empty()) return;
  painter->setPen(QPen(arcColor, present::kRingStroke, Qt::SolidLine, Qt::FlatCap));
  painter->drawPath(painterPath(r.arc));
}

}  // namespace velkaro::gui
