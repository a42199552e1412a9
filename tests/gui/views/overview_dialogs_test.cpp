// The four detail dialogs in the real QML: opened from their buttons, closed with "Close",
// Escape and a click beside them (each clearing its flag).
#include "locales/locales.h"
#include "overview_fixture.h"

namespace velkaro::gui::testing {
namespace {

class OverviewDialogs : public WithOverview {
 protected:
  QQuickItem* opener(const QString& dialogName) {
    if (dialogName == "icloudDialog") return item("link", item("info/icloud"));
    if (dialogName == "detailsDialog") return item("detailsButton");
    if (dialogName == "batteryDialog") return item("batteryDetailsButton");
    return item("storageDetailsButton");
  }
  // The value of a labelled row inside a dialog.
  QString rowValue(const QString& dialogName, const std::string& label) {
    QQuickItem* row = item(QString::fromStdString("row/" + label), dialogContent(dialogName));
    return row ? text(item("value", row)) : "<no row>";
  }
};

struct DialogCase {
  const char* name;
  const char* key;  // as the view model names it
  DetailDialog flag;
};
constexpr DialogCase kDialogCases[] = {
    {"detailsDialog", "details", DetailDialog::Details},
    {"batteryDialog", "battery", DetailDialog::Battery},
    {"storageDialog", "storage", DetailDialog::Storage},
    {"icloudDialog", "icloud", DetailDialog::ICloud},
};

TEST_F(OverviewDialogs, OpenFromTheirButtonsCloseWithCloseEscapeAndAClickBeside) {
  load();
  plugIn(kDana);
  for (const auto& c : kDialogCases) {
    SCOPED_TRACE(c.name);
    for (const char* way : {"close", "escape", "beside"}) {
      SCOPED_TRACE(way);
      click(opener(c.name));
      ASSERT_TRUE(eventually([&] { return isOpen(c.name); }, 2s));
      EXPECT_TRUE(app->dialogOpen(c.flag));
      if (std::string(way) == "close") {
        click(item("closeButton", dialogContent(c.name)));
      } else if (std::string(way) == "escape") {
        QTest::keyClick(window, Qt::Key_Escape);
      } else {
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(4, window->height() - 4));
      }
      EXPECT_TRUE(eventually([&] { return !isOpen(c.name); }, 2s));
      EXPECT_FALSE(app->dialogOpen(c.flag));
    }
  }
}

TEST_F(OverviewDialogs, ContentOfEachDialog) {
  load();
  plugIn(kEmil);
  auto ov = overviewOf(kEmil);
  auto m = locales::In("en");

  // One at a time, as a person opens them: each is modal.
  auto show = [&](OverviewView::Dialog key, const char* name) {
    overviewModel->openDialog(key);
    EXPECT_TRUE(eventually([&] { return isOpen(name); }, 2s)) << name;
  };
  show(OverviewView::Dialog::Details, "detailsDialog");
  for (const auto& s : ov->Sections) {
    SCOPED_TRACE(s.Title);
    EXPECT_TRUE(item(QString::fromStdString("section/" + s.Title), dialogContent("detailsDialog")));
  }
  show(OverviewView::Dialog::Battery, "batteryDialog");
  EXPECT_EQ(rowValue("batteryDialog", m.FieldBatterySerial()).toStdString(), ov->Battery->Serial);
  EXPECT_EQ(rowValue("batteryDialog", m.FieldDesignCapacity()).toStdString(),
            m.ValueMAh(ov->Battery->DesignCapacity));
  EXPECT_TRUE(item("healthRing", dialogContent("batteryDialog"))->isVisible());

  // Before an inspection the apps are not listed: no Apps entry in the legend, and the note.
  show(OverviewView::Dialog::Storage, "storageDialog");
  QQuickItem* storage = dialogContent("storageDialog");
  EXPECT_TRUE(item(QString::fromStdString("legend/" + m.StorageSystem()), storage));
  EXPECT_FALSE(item(QString::fromStdString("legend/" + m.StorageApps()), storage));
  EXPECT_TRUE(item("appsNote", storage)->isVisible());
  EXPECT_TRUE(item("fields/info", storage)->isVisible());
  QQuickItem* limits = item("fields/limits", storage);
  if (limits && limits->isVisible() && !ov->Storage->Limits.empty()) {
    QQuickItem* row =
        item(QString::fromStdString("row/" + ov->Storage->Limits.front().Label), limits);
    ASSERT_TRUE(row);
    EXPECT_EQ(item("value", row)->property("font").value<QFont>().family(),
              overviewModel->monospacedFamily());
  }
  show(OverviewView::Dialog::ICloud, "icloudDialog");
  EXPECT_EQ(rowValue("icloudDialog", m.ICloudBackup()).isEmpty(), false);
}

// A device word shown translated keeps the phone's own under the pointer, in the dialog's one
// tooltip; a value shown as the phone sent it has none, and moving onto it closes the other's.
TEST_F(OverviewDialogs, ATranslatedDeviceWordShowsThePhonesOwnUnderThePointer) {
  load();
  plugIn(kEmil);
  auto m = locales::In("en");
  click(opener("detailsDialog"));
  ASSERT_TRUE(eventually([&] { return isOpen("detailsDialog"); }, 2s));
  QQuickItem* details = dialogContent("detailsDialog");
  auto value = [&](const std::string& label) {
    return item("value", item(QString::fromStdString("field/" + label), details));
  };
  QObject* tip = details->window()->findChild<QObject*>("rawWord");
  ASSERT_TRUE(tip);
  auto tipShown = [&] { return tip->property("visible").toBool(); };
  struct Case {
    std::string label;
    QString tip;  // empty: none
  } cases[] = {
      {m.FieldBasebandStatus(), QString::fromStdString(m.DeviceRawWord("BBInfoAvailable"))},
      {m.FieldBasebandVersion(), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    QQuickItem* v = value(c.label);
    ASSERT_TRUE(v);
    QTest::mouseMove(window, v->mapToScene(QPointF(3, 3)).toPoint() - QPoint(0, 12));
    QTest::mouseMove(window, v->mapToScene(QPointF(3, 3)).toPoint());
    if (c.tip.isEmpty()) {
      spin(600ms);
      EXPECT_FALSE(tipShown());
    } else {
      EXPECT_TRUE(eventually(tipShown, 2s));
      EXPECT_EQ(tip->property("text").toString(), c.tip);
    }
  }
  QTest::mouseMove(window, QPoint(1, 1));
}

}  // namespace
}  // namespace velkaro::gui::testing
