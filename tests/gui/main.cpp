// The window tests need a GUI application on the offscreen platform and settings of their own.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QGuiApplication>
#include <QStandardPaths>

#include "gui/throwaway_settings.h"
#include "locales/locales.h"

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::testing::InitGoogleTest(&argc, argv);
  QGuiApplication app(argc, argv);
  QStandardPaths::setTestModeEnabled(true);
  // Settings the tests write (the language, window places) go to a folder removed at the end.
  velkaro::gui::ThrowawaySettings settings;
  (void)velkaro::locales::Load();
  return RUN_ALL_TESTS();
}
