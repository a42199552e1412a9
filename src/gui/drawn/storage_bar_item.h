// StorageBarItem: the storage details' usage bar, a rounded track with the usage entries from the
// left, each clipped to the track's outline, painted from the bar's computed segments.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QList>
#include <QString>

#include "gui/drawn/drawn_item.h"

namespace velkaro::gui {

// One usage entry of the bar: its bytes in its colour, resolved by the view model.
struct StorageShare {
  Q_GADGET
  QML_VALUE_TYPE(storageShare)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(double bytes MEMBER bytes)
  Q_PROPERTY(QColor color MEMBER color)

 public:
  QString label;
  double bytes = 0;
  QColor color;
  bool operator==(const StorageShare&) const = default;
};

// The base is named in full: the type registrar of Qt 6.4 matches it by its qualified name only.
class StorageBarItem : public velkaro::gui::DrawnItem {
  Q_OBJECT
  QML_ELEMENT
  // The bytes the shares are taken of.
  Q_PROPERTY(double total READ total WRITE setTotal NOTIFY changed)
  // The usage entries in order.
  Q_PROPERTY(QList<velkaro::gui::StorageShare> usage READ usage WRITE setUsage NOTIFY changed)

 public:
  explicit StorageBarItem(QQuickItem* parent = nullptr);

  double total() const { return totalBytes; }
  void setTotal(double t);
  QList<StorageShare> usage() const { return entries; }
  void setUsage(const QList<StorageShare>& u);

  void paint(QPainter* painter) override;

 signals:
  void changed();

 private:
  double totalBytes = 0;
  QList<StorageShare> entries;
};

}  // namespace velkaro::gui
