// The window's remembered settings in the tests live in a throw-away folder, never in the
// user's own settings.
#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>

namespace velkaro::gui::testing {
namespace {

TEST(ThrowawaySettings, TestsWriteOutsideTheUsersSettings) {
  QSettings settings;
  settings.setValue("language", "de");
  settings.sync();
  const QString file = settings.fileName();
  EXPECT_TRUE(file.startsWith(QDir::tempPath())) << file.toStdString();
  EXPECT_FALSE(file.startsWith(QDir::homePath() + "/.config")) << file.toStdString();
  settings.remove("language");
}

}  // namespace
}  // namespace velkaro::gui::testing
