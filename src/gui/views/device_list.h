// DeviceList: the sidebar's phones as a list model with roles. It is updated in place, row by
// row, so that a change of one phone's line (or of the selection) never remakes the items of the
// others, and an item being clicked is not destroyed under the click.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QString>
#include <vector>

#include "gui/rows/rows_model.h"

namespace velkaro::gui {

struct DeviceRow {
  enum Role {
    UdidRole = Qt::UserRole + 1,
    TitleRole,
    SubtitleRole,
    LinkRole,
    DotRole,
    DotHollowRole,
    DotTipRole,
    SelectedRole
  };

  QString udid;
  QString title;
  QString subtitle;
  // "Wi-Fi" for a phone reached over the network only; shown after the subtitle, never elided.
  QString link;
  QColor dot;
  // A ring while the phone is on its way (connecting, waiting for trust, stopped by an error);
  // a filled dot for a verdict. The tip says which.
  bool dotHollow = false;
  QString dotTip;
  bool selected = false;
  bool operator==(const DeviceRow&) const = default;

  static QHash<int, QByteArray> roleNames();
  QVariant value(int role) const;
};

// moc is shown the list model beneath the template (see rows_model.h).
// clang-format off
class DeviceList
#ifdef Q_MOC_RUN
    : public QAbstractListModel
#else
    : public RowsModel<DeviceRow>
#endif
{
  // clang-format on
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the shell")
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  using Row = DeviceRow;
  using enum DeviceRow::Role;

  explicit DeviceList(QObject* parent = nullptr) : RowsModel(parent) {}

  // Rows that left are removed, new ones inserted where they stand, changed ones announced.
  void update(std::vector<Row> next);

 signals:
  void countChanged();
};

}  // namespace velkaro::gui
