// ReportRows: the checks table as one flat list model, a category title followed by its check
// lines, so that the report page's list view makes items only for the rows on screen.
#pragma once

#include <QAbstractListModel>
#include <vector>

#include "gui/present/checks_table.h"
#include "gui/theme.h"

namespace velkaro::gui {

class ReportRows : public QAbstractListModel {
  Q_OBJECT
 public:
  enum Role {
    KindRole = Qt::UserRole + 1,  // "category" or "check"
    KeyRole,
    NameRole,  // the category's name or the check's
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

  explicit ReportRows(Theme theme, QObject* parent = nullptr);

  // Replaces every row; `anotherReport` when they are another report's, not the same report's
  // in another language or masked otherwise.
  void reset(const std::vector<present::CheckGroup>& groups, bool anotherReport);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;
  // The row keyed "cat/<category>" or "<category>/<title>", or -1.
  Q_INVOKABLE int rowOf(const QString& key) const;

 signals:
  // The rows are another report's: the page opens it at its top.
  void anotherReportShown();

 private:
  struct Entry {
    QString key;
    bool isCategory = false;
    QString category;
    present::CheckLine line;
  };
  Theme colors;
  std::vector<Entry> entries;
};

}  // namespace velkaro::gui
