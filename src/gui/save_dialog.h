// SaveDialogBridge: lets the controller open the window's save dialog, which lives in QML, and
// hear back the chosen path.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>

#include "gui/app.h"

namespace velkaro::gui {

class SaveDialogBridge : public QObject {
  Q_OBJECT
 public:
  SaveDialog opener();
  // From the dialog: the chosen local path, or empty when cancelled.
  Q_INVOKABLE void finish(const QString& path);
  // "file:///x/y" from the dialog as a local path.
  Q_INVOKABLE static QString localPath(const QUrl& url);

 signals:
  void requested(const QString& title, const QString& proposedName, const QString& textFilter,
                 const QString& jsonFilter);

 private:
  std::function<void(std::string)> pending;
};

}  // namespace velkaro::gui
