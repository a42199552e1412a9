// ReportRows: the checks table as one flat list model of check lines, the first line of each
// category carrying the category's title, so that the report page's list view makes items only
// for the rows on screen and every row is of one kind.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QString>
#include <string>
#include <vector>

#include "gui/present/report/checks_table.h"
#include "gui/rows/rows_model.h"
#include "gui/theme/theme.h"

namespace velkaro::gui {

// A check line as the page shows it, its colours resolved against the theme. Its texts are made
// Qt's only when read: a view reads the rows on screen, and the diff compares the lines' own.
struct CheckRow {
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

  std::string category;
  present::CheckLine line;
  QColor shadeColor;
  QColor statusColor;

  static QHash<int, QByteArray> roleNames();
  QVariant value(int role) const;
  bool sameRole(const CheckRow& other, int role) const;
};

// moc is shown the list model beneath the template (see rows_model.h).
// clang-format off
class ReportRows
#ifdef Q_MOC_RUN
    : public QAbstractListModel
#else
    : public RowsModel<CheckRow>
#endif
{
  // clang-format on
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the report")
 public:
  using enum CheckRow::Role;

  explicit ReportRows(Palette theme, QObject* parent = nullptr);

  // Replaces every row, announcing only the roles that changed; `anotherReport` when they are
  // another report's, not the same report's in another language or masked otherwise.
  void reset(const std::vector<present::CheckGroup>& groups, bool anotherReport);

  // The row keyed "<category>/<title>", or -1.
  Q_INVOKABLE int rowOf(const QString& key) const;

 signals:
  // The rows are another report's: the page opens it at its top.
  void anotherReportShown();

 private:
  Palette colors;
};

}  // namespace velkaro::gui
