// OverviewSections: the device details' sections as a list model with the roles title, note and
// fields, the section's rows (label, value, raw) as a model of their own. Updated in place: a
// section at the same place keeps its item and its rows are changed, not remade.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QAbstractListModel>
#include <QString>
#include <QVariantList>
#include <memory>
#include <vector>

#include "gui/rows/variant_rows.h"

namespace velkaro::gui {

class OverviewSections : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the overview")

 public:
  struct Section {
    QString title, note;
    QVariantList fields;
    bool operator==(const Section&) const = default;
  };

  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  void set(const std::vector<Section>& next);

 private:
  enum Role { Title = Qt::UserRole, Note, Fields };
  struct Held {
    QString title, note;
    std::unique_ptr<VariantRows> fields;
  };
  std::vector<Held> sections;
};

}  // namespace velkaro::gui
