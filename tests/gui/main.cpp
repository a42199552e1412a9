// The window tests need a GUI application on the offscreen platform and settings of their own;
// a QML binding loop fails the test that meets it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QGuiApplication>
#include <QStandardPaths>
#include <QString>
#include <filesystem>

#include "locales/locales.h"
#include "throwaway_settings.h"

namespace {

QtMessageHandler qtHandler = nullptr;

// A binding loop is a fault of the window's QML, in whichever test it shows: Qt only logs it.
void failOnBindingLoop(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.contains(QStringLiteral("Binding loop detected"))) ADD_FAILURE() << text.toStdString();
  if (qtHandler) qtHandler(type, context, text);
}

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // No window of these tests keeps an inspection in a user's history; a test that needs one
  // names its own folder.
  ::setenv("VELKARO_HISTORY", "off", 1);
  // Nor signs an export with a user's station key: the tests' key lives in the build folder.
  ::setenv("VELKARO_STATION", (std::filesystem::current_path() / "gui-test-station").c_str(), 1);
  ::testing::InitGoogleTest(&argc, argv);
  QGuiApplication app(argc, argv);
  qtHandler = qInstallMessageHandler(failOnBindingLoop);
  QStandardPaths::setTestModeEnabled(true);
  // Settings the tests write (the language, window places) go to a folder removed at the end.
  velkaro::gui::ThrowawaySettings settings;
  (void)velkaro::locales::Load();
  return RUN_ALL_TESTS();
}
