// StorageBarItem: the storage details' usage bar, a rounded track with the usage entries from the
// left, each clipped to the track's outline, painted from the bar's computed segments.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QVariantList>

#include "gui/drawn/drawn_item.h"

namespace velkaro::gui {

class StorageBarItem : public DrawnItem {
  Q_OBJECT
  QML_ELEMENT
  // The bytes the shares are taken of.
  Q_PROPERTY(double total READ total WRITE setTotal NOTIFY changed)
  // The usage entries in order, each a map with "bytes" and "color".
  Q_PROPERTY(QVariantList usage READ usage WRITE setUsage NOTIFY changed)

 public:
  explicit StorageBarItem(QQuickItem* parent = nullptr);

  double total() const { return totalBytes; }
  void setTotal(double t);
  QVariantList usage() const { return entries; }
  void setUsage(const QVariantList& u);

  void paint(QPainter* painter) override;

 signals:
  void changed();

 private:
  double totalBytes = 0;
  QVariantList entries;
};

}  // namespace velkaro::gui
