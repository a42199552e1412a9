#include "gui/views/window_place.h"

#include <QSettings>
#include <algorithm>

namespace velkaro::gui {

WindowPlace::WindowPlace(QString k) : key(std::move(k)) {
  QSettings settings;
  settings.beginGroup(key);
  saved = settings.contains("width");
  if (!saved) return;
  px = settings.value("x").toInt();
  py = settings.value("y").toInt();
  // Never smaller than the window's minimum size.
  w = std::max(940, settings.value("width").toInt());
  h = std::max(620, settings.value("height").toInt());
}

void WindowPlace::save(int x, int y, int width, int height) {
  QSettings settings;
  settings.beginGroup(key);
  settings.setValue("x", x);
  settings.setValue("y", y);
  settings.setValue("width", width);
  settings.setValue("height", height);
}

}  // namespace velkaro::gui
