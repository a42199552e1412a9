// FolderEntries: the save dialog's list of one folder: its subfolders first, then the files of
// the chosen format, each in name order ignoring case. Hidden entries are left out.
#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QStringList>
#include <vector>

namespace velkaro::gui {

// Qt's own folder model lives in a QML module (Qt.labs.folderlistmodel) that the window would
// need at run time, and QFileSystemModel in Qt Widgets: a listing through QDir is enough here.
class FolderEntries : public QAbstractListModel {
  Q_OBJECT
 public:
  enum Role {
    NameRole = Qt::UserRole + 1,
    IsFolderRole,
  };
  using QAbstractListModel::QAbstractListModel;

  // Lists `folder`: every subfolder, and the files whose names end with `extension` in any case.
  void show(const QString& folder, const QString& extension);

  struct Entry {
    QString name;
    bool folder = false;
  };
  const std::vector<Entry>& entries() const { return list; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 private:
  std::vector<Entry> list;
};

}  // namespace velkaro::gui
