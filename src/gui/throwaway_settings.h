// ThrowawaySettings: points every QSettings of the process at a temporary folder for as long as
// it lives, so that tests and the screenshot tool never read or write a user's settings (the
// remembered language, the window placement) nor each other's.
#pragma once

#include <QString>
#include <QTemporaryDir>

namespace velkaro::gui {

class ThrowawaySettings {
 public:
  // Make it before the first QSettings is read.
  ThrowawaySettings();
  ThrowawaySettings(const ThrowawaySettings&) = delete;
  ThrowawaySettings& operator=(const ThrowawaySettings&) = delete;

  QString path() const { return dir.path(); }

 private:
  QTemporaryDir dir;
};

}  // namespace velkaro::gui
