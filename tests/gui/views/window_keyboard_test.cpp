// The window from the keyboard alone, as a person who uses no mouse (or a screen reader) works:
// Tab moves between the controls, the arrow keys choose a phone, Enter presses the focused
// button or follows the focused link, Escape closes a dialog.
#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <filesystem>
#include <set>

#include "overview_fixture.h"

namespace velkaro::gui::testing {
namespace {

namespace fs = std::filesystem;

class WindowKeyboard : public WithOverview {
 protected:
  void key(Qt::Key k) {
    QTest::keyClick(window, k);
    spin(30ms);
  }
  // Presses Tab until `target` holds the keyboard's focus; the names of what Tab passed on the
  // way are kept for a failure's message.
  ::testing::AssertionResult tabTo(const std::function<QQuickItem*()>& target, const char* what) {
    std::string passed;
    for (int i = 0; i < 60; ++i) {
      QQuickItem* t = target();
      if (t && t->hasActiveFocus()) return ::testing::AssertionSuccess();
      key(Qt::Key_Tab);
      if (QQuickItem* f = window->activeFocusItem()) passed += " " + f->objectName().toStdString();
    }
    return ::testing::AssertionFailure() << "Tab never reached " << what << "; passed" << passed;
  }
  ::testing::AssertionResult tabTo(const QString& name) {
    return tabTo([this, name] { return item(name); }, name.toUtf8().constData());
  }
};

TEST_F(WindowKeyboard, ChooseInspectOpenACloseADialogAndExportWithKeysOnly) {
  const fs::path folder = harness->folder() / "exports";
  fs::create_directories(folder);
  dialogs = std::make_unique<SaveDialogBridge>(QString::fromStdString(folder.string()));
  env.saveDialog = dialogs->opener();
  ASSERT_NO_FATAL_FAILURE(load());
  for (const auto* p : {&kDana, &kEmil}) ASSERT_TRUE(sim().attach(p->deviceID));
  ASSERT_TRUE(
      eventually([&] { return inPhase(kDana, phaseOverview) && inPhase(kEmil, phaseOverview); }));
  window->requestActivate();
  spin(50ms);

  // The phone list, then the phone below the first.
  ASSERT_TRUE(tabTo("phoneList"));
  key(Qt::Key_Down);
  ASSERT_EQ(app->shown()->dev.UDID, kEmil.udid);

  // Enter on "Inspect".
  ASSERT_TRUE(tabTo("inspectButton"));
  key(Qt::Key_Return);
  ASSERT_TRUE(eventually([&] { return inPhase(kEmil, phaseReport); }, 60s));
  spin(50ms);

  // Back to the overview by the report bar's first button, which says where it leads.
  ASSERT_TRUE(tabTo("overviewButton"));
  EXPECT_EQ(item("overviewButton")->property("label").toString(), "Overview");
  key(Qt::Key_Return);
  ASSERT_TRUE(eventually([&] { return inPhase(kEmil, phaseOverview); }));

  // "Check online" is reached with Tab and followed with Enter.
  ASSERT_TRUE(tabTo([this] { return item("link", item("info/warranty")); }, "Check online"));
  key(Qt::Key_Return);
  ASSERT_EQ(clipboard.size(), 1u);
  EXPECT_EQ(clipboard.back(), overviewOf(kEmil)->Summary.Serial);
  EXPECT_EQ(opened.size(), 1u);

  // The battery dialog opens with Enter and closes with Escape.
  ASSERT_TRUE(tabTo("batteryDetailsButton"));
  key(Qt::Key_Return);
  ASSERT_TRUE(eventually([&] { return isOpen("batteryDialog"); }));
  key(Qt::Key_Escape);
  ASSERT_TRUE(eventually([&] { return !isOpen("batteryDialog"); }));
  EXPECT_FALSE(app->dialogOpen(DetailDialog::Battery));

  // To the report again and out through the export's own dialog.
  ASSERT_TRUE(tabTo("viewReportButton"));
  key(Qt::Key_Return);
  ASSERT_TRUE(eventually([&] { return item("reportLoader")->isVisible(); }));
  ASSERT_TRUE(tabTo("export"));
  key(Qt::Key_Return);
  ASSERT_TRUE(eventually([&] { return dialogs->property("open").toBool(); }));
  key(Qt::Key_Return);  // the name field has the focus and holds the proposed name
  ASSERT_TRUE(eventually([&] { return !dialogs->property("open").toBool(); }));
  ASSERT_TRUE(eventually([&] {
    for (const auto& e : fs::directory_iterator(folder))
      if (e.path().extension() == ".txt") return true;
    return false;
  }));
}

// Every control a person can reach has a name a screen reader can say.
TEST_F(WindowKeyboard, EveryControlTabReachesHasAnAccessibleName) {
  ASSERT_NO_FATAL_FAILURE(load());
  ASSERT_NO_FATAL_FAILURE(plugIn(kDana));
  app->inspectDevice(find(kDana.udid));
  ASSERT_TRUE(eventually([&] { return inPhase(kDana, phaseReport); }, 60s));
  for (bool report : {true, false}) {
    SCOPED_TRACE(report ? "report" : "overview");
    if (!report) app->showOverview(find(kDana.udid));
    spin(50ms);
    window->requestActivate();
    std::set<QQuickItem*> seen;
    for (int i = 0; i < 40; ++i) {
      key(Qt::Key_Tab);
      QQuickItem* f = window->activeFocusItem();
      if (!f || !seen.insert(f).second) continue;
      // The name as the accessibility layer hands it to a screen reader.
      QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(f);
      ASSERT_TRUE(iface) << f->objectName().toStdString();
      EXPECT_FALSE(iface->text(QAccessible::Name).trimmed().isEmpty())
          << "no name: " << f->metaObject()->className() << " " << f->objectName().toStdString();
    }
    EXPECT_GE(seen.size(), 5u);
  }
  // Dana's iCloud is on: its "Details" link is reached with Tab and opens the iCloud dialog.
  ASSERT_TRUE(tabTo([this] { return item("link", item("info/icloud")); }, "iCloud Details"));
  key(Qt::Key_Return);
  ASSERT_TRUE(eventually([&] { return isOpen("icloudDialog"); }));
  key(Qt::Key_Escape);
  EXPECT_TRUE(eventually([&] { return !isOpen("icloudDialog"); }));
}

}  // namespace
}  // namespace velkaro::gui::testing
