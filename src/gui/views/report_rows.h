// ReportRows: the checks table as one flat list model of check lines, the first line of each
// category carrying the category's title, so that the report page's list view makes items only
// for the rows on screen and every row is of one kind.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QAbstractListModel>
#include <vector>

#include "gui/present/checks_table.h"
#include "gui/theme/theme.h"

namespace velkaro::gui {

class ReportRows : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the report")
 public:
  enum Role {
    KeyRole = Qt::UserRole + 1,
    CategoryRole,  // the category's name on its first line, else empty
    NameRole,
    ShadedRole,
    ShadeColorRole,
    HasReadingsRole,
    FactoryValueRole,
    FactoryDateRole,
    FactoryMutedRole,
    ReadValueRole,
    ReadDateRole,
    ReadMutedRole,
    StatusLabelRole,
    StatusIconRole,
    StatusColorRole,
    DetailRole,
    TooltipRole,
  };

  explicit ReportRows(Palette theme, QObject* parent = nullptr);

  // Replaces every row, announcing only the roles that changed; `anotherReport` when they are
  // another report's, not the same report's in another language or masked otherwise.
  void reset(const std::vector<present::CheckGroup>& groups, bool anotherReport);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;
  // The row keyed "<category>/<title>", or -1.
  Q_INVOKABLE int rowOf(const QString& key) const;

 signals:
  // The rows are another report's: the page opens it at its top.
  void anotherReportShown();

 private:
  struct Entry {
    QString key;
    QString category;
    present::CheckLine line;
  };
  QVariant value(const Entry& e, int role) const;
  // The roles whose values differ between two rows.
  QList<int> changedRoles(const Entry& before, const Entry& after) const;
  Palette colors;
  std::vector<Entry> entries;
};

}  // namespace velkaro::gui
