#include "gui/export/save_name.h"

#include <QDir>

namespace velkaro::gui {

QString resolveSaveName(const QString& folder, const QString& typed) {
  if (typed.trimmed().isEmpty()) return {};
  return QDir::cleanPath(QDir(folder).absoluteFilePath(QDir::fromNativeSeparators(typed)));
}

bool leavesFolder(const QString& typed) {
  const QString name = typed.trimmed();
  return name.contains('/') || name.contains('\\') || name == "." || name == "..";
}

QString switchExtension(const QString& name, const QString& from, const QString& to) {
  if (name.size() <= from.size() || !name.endsWith(from, Qt::CaseInsensitive)) return name;
  return name.left(name.size() - from.size()) + to;
}

}  // namespace velkaro::gui
