// The language the window starts in, as the window mode opens it: a remembered choice first, then
// the one it was given, and English (which the picker then names) when neither is one it speaks.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QSettings>

#include "gui/window_session.h"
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

}  // namespace
}  // namespace velkaro::gui
