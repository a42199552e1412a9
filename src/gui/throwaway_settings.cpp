#include "gui/throwaway_settings.h"

#include <QSettings>

namespace velkaro::gui {

ThrowawaySettings::ThrowawaySettings() {
  for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
    for (auto scope : {QSettings::UserScope, QSettings::SystemScope})
      QSettings::setPath(format, scope, dir.path());
}

}  // namespace velkaro::gui
