// VariantRows: a list of rows (each a QVariant, usually a map) as a list model. Made with role
// names, each row is a map and each of its keys a role, which a delegate takes as a required
// property; made without, its one role "modelData" is the whole row, as a plain list's. It is
// updated in place: when another phone is shown, rows at the same place are changed, not remade,
// which saves making the page's items anew on every switch.
#pragma once

#include <QAbstractListModel>
#include <QVariant>
#include <QVariantList>
#include <utility>

namespace velkaro::gui {

class VariantRows : public QAbstractListModel {
  Q_OBJECT
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  explicit VariantRows(QObject* parent = nullptr) : QAbstractListModel(parent) {}
  explicit VariantRows(QList<QByteArray> roles, QObject* parent = nullptr)
      : QAbstractListModel(parent), keys(std::move(roles)) {}

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  int count() const { return static_cast<int>(rows.size()); }
  const QVariantList& list() const { return rows; }
  // Rows that differ at the same place are announced as changed; the tail is removed or added.
  void set(const QVariantList& next);

 signals:
  void countChanged();

 private:
  QVariantList rows;
  // The map keys served as roles, from Qt::UserRole on; none: the row itself as "modelData".
  QList<QByteArray> keys;
};

}  // namespace velkaro::gui
