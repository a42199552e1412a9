// VariantRows: a list of rows (each a QVariant, usually a map) as a list model with the one role
// "modelData", so that a Repeater's delegates read it as they read a plain list. It is updated in
// place: when another phone is shown, rows at the same place are changed, not remade, which saves
// making the page's items anew on every switch.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QAbstractListModel>
#include <QVariant>
#include <QVariantList>

namespace velkaro::gui {

class VariantRows : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the page models")
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  using QAbstractListModel::QAbstractListModel;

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
};

}  // namespace velkaro::gui
