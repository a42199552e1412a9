#include "gui/drawn/storage_bar_item.h"

#include <QPainter>

#include "gui/drawn/painter_path.h"
#include "gui/present/storage_bar.h"

namespace velkaro::gui {

StorageBarItem::StorageBarItem(QQuickItem* parent) : DrawnItem(parent) {
  setImplicitHeight(present::kStorageBarHeight);
}

void StorageBarItem::setTotal(double t) {
  if (t == totalBytes) return;
  totalBytes = t;
  emit changed();
  update();
}

void StorageBarItem::setUsage(const QList<StorageShare>& u) {
  if (u == entries) return;
  entries = u;
  emit changed();
  update();
}

void StorageBarItem::paint(QPainter* painter) {
  std::vector<present::Usage> usage;
  for (const StorageShare& share : entries) {
    const QColor& c = share.color;
    // The view model resolved each colour already; it travels as a fixed colour with its opacity.
    usage.push_back({share.label.toStdString(), static_cast<std::int64_t>(share.bytes),
                     present::Paint::fixed(c.rgb() & 0xffffff, c.alphaF())});
  }
  present::StorageBar bar =
      present::storageBar(width(), static_cast<std::int64_t>(totalBytes), usage, height());
  const Palette& t = theme();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(Qt::NoPen);
  painter->setBrush(paintColor(t, bar.trackPaint));
  painter->drawRoundedRect(QRectF(bar.track.x, bar.track.y, bar.track.width, bar.track.height),
                           bar.radius, bar.radius);
  for (const auto& segment : bar.segments) {
    painter->setBrush(paintColor(t, segment.paint));
    painter->drawPath(painterPath(segment.outline));
  }
}

}  // namespace velkaro::gui
