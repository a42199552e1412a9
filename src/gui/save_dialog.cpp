#include "gui/save_dialog.h"

#include <QUrl>

namespace velkaro::gui {

SaveDialog SaveDialogBridge::opener() {
  return [this](const SaveRequest& r, std::function<void(std::string)> done) {
    pending = std::move(done);
    emit requested(QString::fromStdString(r.title), QString::fromStdString(r.proposedName),
                   QString::fromStdString(r.textFilter) + " (*.txt)",
                   QString::fromStdString(r.jsonFilter) + " (*.json)");
  };
}

void SaveDialogBridge::finish(const QString& path) {
  if (auto done = std::exchange(pending, nullptr)) done(path.toStdString());
}

QString SaveDialogBridge::localPath(const QUrl& url) { return url.toLocalFile(); }

}  // namespace velkaro::gui
