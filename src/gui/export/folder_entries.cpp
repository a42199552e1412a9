#include "gui/export/folder_entries.h"

#include <QDir>
#include <QFileInfo>

namespace velkaro::gui {

void FolderEntries::show(const QString& folder, const QString& extension) {
  beginResetModel();
  list.clear();
  const QDir dir(folder);
  // Name filters are matched ignoring case unless QDir::CaseSensitive is given; AllDirs lists
  // the folders whatever their names.
  const QFileInfoList found =
      dir.entryInfoList({"*" + extension}, QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot,
                        QDir::DirsFirst | QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& info : found) list.push_back({info.fileName(), info.isDir()});
  endResetModel();
}

int FolderEntries::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(list.size());
}

QVariant FolderEntries::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Entry& e = list[static_cast<std::size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
    case NameRole:
      return e.name;
    case IsFolderRole:
      return e.folder;
    default:
      return {};
  }
}

QHash<int, QByteArray> FolderEntries::roleNames() const {
  return {{NameRole, "name"}, {IsFolderRole, "isFolder"}};
}

}  // namespace velkaro::gui
