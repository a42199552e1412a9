// VariantRows: a list of rows (each a QVariant, usually a map) as a list model. Made with role
// names, each row is a map and each of its keys a role, which a delegate takes as a required
// property; made without, its one role "modelData" is the whole row, as a plain list's. It is
// updated in place: when another phone is shown, rows at the same place are changed, not remade,
// which saves making the page's items anew on every switch.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QByteArray>
#include <QList>
#include <QVariant>
#include <QVariantList>
#include <memory>

#include "gui/rows/rows_model.h"

namespace velkaro::gui {

struct VariantRow {
  QVariant data;
  // The map keys served as roles from Qt::UserRole on, shared by the model's rows; none: the row
  // itself as "modelData".
  std::shared_ptr<const QList<QByteArray>> keys;
  bool operator==(const VariantRow& other) const { return data == other.data; }

  static QHash<int, QByteArray> roleNames() { return {{Qt::UserRole, "modelData"}}; }
  QVariant value(int role) const;
};

// moc is shown the list model beneath the template (see rows_model.h).
// clang-format off
class VariantRows
#ifdef Q_MOC_RUN
    : public QAbstractListModel
#else
    : public RowsModel<VariantRow>
#endif
{
  // clang-format on
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the page models")
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  explicit VariantRows(QObject* parent = nullptr) : RowsModel(parent) {}
  explicit VariantRows(QList<QByteArray> roles, QObject* parent = nullptr);

  QVariantList list() const;
  // Rows that differ at the same place are announced as changed; the tail is removed or added.
  void set(const QVariantList& next);

 signals:
  void countChanged();

 private:
  std::shared_ptr<const QList<QByteArray>> keys;
};

}  // namespace velkaro::gui
