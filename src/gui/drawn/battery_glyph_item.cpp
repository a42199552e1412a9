#include "gui/drawn/battery_glyph_item.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>

#include "gui/present/battery_glyph.h"

namespace velkaro::gui {
namespace {

void fillRounded(QPainter* p, const present::RoundedRect& r, const QBrush& brush) {
  p->setPen(Qt::NoPen);
  p->setBrush(brush);
  p->drawRoundedRect(QRectF(r.rect.x, r.rect.y, r.rect.width, r.rect.height), r.radius, r.radius);
}

}  // namespace

BatteryGlyphItem::BatteryGlyphItem(QQuickItem* parent) : DrawnItem(parent) {}

void BatteryGlyphItem::setLevel(int l) {
  if (l == percent) return;
  percent = l;
  emit levelChanged();
  update();
}

void BatteryGlyphItem::paint(QPainter* painter) {
  inspect::Battery battery;
  battery.HasCurrentLevel = percent >= 0;
  battery.CurrentPercent = std::max(percent, 0);
  present::BatteryGlyph g = present::batteryGlyph(battery, {0, 0, width(), height()});
  const Palette& t = theme();
  painter->setRenderHint(QPainter::Antialiasing);
  fillRounded(painter, g.terminal, paintColor(t, g.terminalPaint));
  fillRounded(painter, g.body, paintColor(t, g.bodyFill));
  painter->setBrush(Qt::NoBrush);
  painter->setPen(QPen(paintColor(t, g.bodyStroke), g.bodyStrokeWidth));
  const auto& body = g.body.rect;
  painter->drawRoundedRect(QRectF(body.x, body.y, body.width, body.height), g.body.radius,
                           g.body.radius);
  if (!g.charge) return;
  const auto& c = g.charge->rect;
  // Ninety degrees: the colours run from the charge's left edge to its right edge.
  QLinearGradient gradient(c.x, 0, c.x + c.width, 0);
  gradient.setColorAt(0, paintColor(t, g.gradientFrom));
  gradient.setColorAt(1, paintColor(t, g.gradientTo));
  fillRounded(painter, *g.charge, gradient);
  fillRounded(painter, g.highlight, paintColor(t, g.highlightPaint));
}

}  // namespace velkaro::gui
