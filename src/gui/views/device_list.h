// DeviceList: the sidebar's phones as a list model with roles. It is updated in place, row by
// row, so that a change of one phone's line (or of the selection) never remakes the items of the
// others, and an item being clicked is not destroyed under the click.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QAbstractListModel>
#include <QColor>
#include <QString>
#include <vector>

namespace velkaro::gui {

class DeviceList : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the shell")
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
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

  struct Row {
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
    bool operator==(const Row&) const = default;
  };

  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  int count() const { return static_cast<int>(rows.size()); }
  const Row& at(int i) const { return rows.at(static_cast<std::size_t>(i)); }
  // Rows that left are removed, new ones inserted where they stand, changed ones announced.
  void update(std::vector<Row> next);

 signals:
  void countChanged();

 private:
  std::vector<Row> rows;
};

}  // namespace velkaro::gui
