// The language the window starts in, as the window mode opens it: a remembered choice first, then
// the one it was given, and English (which the picker then names) when neither is one it speaks.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QSettings>
#include <QTest>

#include "gui/startup/window_session.h"
#include "usbmux/settings.h"

namespace velkaro::gui {
namespace {

QQuickItem* search(QQuickItem* root, const QString& name) {
  if (root->objectName() == name) return root;
  for (QQuickItem* child : root->childItems())
    if (QQuickItem* found = search(child, name)) return found;
  return nullptr;
}

TEST(WindowLanguage, ThePickerNamesTheLanguageTheWindowSpeaks) {
  struct Case {
    const char* name;
    const char* remembered;  // empty: nothing remembered
    const char* given;
    const char* language;
    const char* picker;
  };
  const Case cases[] = {
      {"no system language", "", "", "en", "English"},
      {"unsupported system language", "", "fr", "en", "English"},
      {"system language", "", "de", "de", "Deutsch"},
      {"remembered choice wins", "zh-Hans", "de", "zh-Hans", "中文（简体）"},
      {"unsupported remembered choice", "fr", "de", "de", "Deutsch"},
  };
  const usbmux::Settings mux{usbmux::addressFrom("unix:///nonexistent/velkaro-usbmuxd"), "velkaro",
                             "app.velkaro.inspector"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QSettings().setValue("language", QString::fromUtf8(c.remembered));
    auto session = WindowSession::open(c.given, mux);
    QSettings().remove("language");
    ASSERT_TRUE(session) << session.error().text();
    EXPECT_EQ((*session)->app().language(), c.language);
    QQuickItem* picker = search((*session)->window()->contentItem(), "languagePicker");
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->property("displayText").toString(), QString::fromUtf8(c.picker));
  }
}

// A language chosen in the picker is the next start's, and the switch does not wait for the
// settings file: the window is closed right after it, as a person may. Chosen before the window
// has handled its first resize, which crashed a layout that made its items anew at a switch.
TEST(WindowLanguage, TheChosenLanguageIsTheNextStarts) {
  const usbmux::Settings mux{usbmux::addressFrom("unix:///nonexistent/velkaro-usbmuxd"), "velkaro",
                             "app.velkaro.inspector"};
  QSettings().remove("language");
  {
    auto session = WindowSession::open("en", mux);
    ASSERT_TRUE(session) << session.error().text();
    QQuickWindow* window = (*session)->window();
    QQuickItem* picker = search(window->contentItem(), "languagePicker");
    ASSERT_TRUE(picker);
    picker->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Down);  // Deutsch, one below English
    ASSERT_EQ((*session)->app().language(), "de");
  }
  auto next = WindowSession::open("en", mux);
  QSettings().remove("language");
  ASSERT_TRUE(next) << next.error().text();
  EXPECT_EQ((*next)->app().language(), "de");
}

}  // namespace
}  // namespace velkaro::gui
