// VariantRows: a list of rows (each a QVariant, usually a map) as a list model with the one role
// "modelData", so that a Repeater's delegates read it as they read a plain list. It is updated in
// place: when another phone is shown, rows at the same place are changed, not remade, which saves
// making the page's items anew on every switch.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QVariant>
#include <QVariantList>

#include "gui/views/rows_model.h"

namespace velkaro::gui {

struct VariantRow {
  QVariant data;
  bool operator==(const VariantRow&) const = default;

  static QHash<int, QByteArray> roleNames() { return {{Qt::UserRole, "modelData"}}; }
  QVariant value(int role) const { return role == Qt::UserRole ? data : QVariant(); }
};

class VariantRows : public RowsModel<VariantRow> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the page models")
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  explicit VariantRows(QObject* parent = nullptr) : RowsModel(parent) {}

  QVariantList list() const;
  // Rows that differ at the same place are announced as changed; the tail is removed or added.
  void set(const QVariantList& next);

 signals:
  void countChanged();
};

}  // namespace velkaro::gui
