// The real QML on the offscreen platform, checked for what a person sees.
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "locales/locales.h"
#include "locales/messages.h"
#include "window_fixture.h"

namespace velkaro::gui::testing {
namespace {

class Window : public WithWindow {
 protected:
  void load() {
    ASSERT_NO_FATAL_FAILURE(loadMain());
    spin(50ms);
  }
  void refresh() { app->announceEverything(); }
  // A device listed without a reachable multiplexer, so its connection fails at once.
  std::shared_ptr<devState> addDevice(const std::string& udid, const std::string& type) {
    app->handle(true, 90 + static_cast<int>(app->devices().size()), udid, type);
    auto d = find(udid);
    eventually([&] { return d->phase == phaseFailed; });
    return d;
  }
};

TEST_F(Window, WelcomeWithEmptyListAndDangerBox) {
  unreachable();
  startApp();
  load();
  ASSERT_TRUE(eventually([&] { return item("muxBox")->isVisible(); }));
  EXPECT_TRUE(item("emptyList")->isVisible());
  // The box says once that usbmuxd cannot be reached, then what to do about it here (no Windows
  // software on Linux), then the cause in the system's words.
  QStringList box;
  for (QQuickItem* line : item("muxBox")->childItems().front()->childItems()) box << text(line);
  EXPECT_EQ(box.join("\n").count("usbmuxd ist") + box.join("\n").count("Cannot reach"), 1)
      << box.join("\n").toStdString();
  EXPECT_EQ(text(item("muxHint")), QString::fromStdString(locales::In("en").MuxHintLinux()));
  EXPECT_FALSE(box.join(" ").contains("iTunes")) << box.join(" ").toStdString();
  EXPECT_TRUE(text(item("muxReason")).contains("/nonexistent/velkaro-usbmuxd"))
      << text(item("muxReason")).toStdString();
  EXPECT_TRUE(item("welcome")->isVisible());
  EXPECT_FALSE(item("busy")->isVisible());
  for (QString card : {"stepCard1", "stepCard2", "stepCard3"}) {
    SCOPED_TRACE(card.toStdString());
    ASSERT_TRUE(item(card));
    EXPECT_TRUE(item(card)->isVisible());
  }
  EXPECT_EQ(window->title(), "Velkaro · iPhone management");
}

TEST_F(Window, PhoneTextsArePlainAndTheDotFollowsThePhase) {
  unreachable();
  startApp();
  load();
  auto d = addDevice("UDID-A", "Network");
  d->basic.ProductType = "iPhone14,5";
  refresh();
  auto* entry = item("device:UDID-A");
  ASSERT_TRUE(entry);
  EXPECT_EQ(text(item("title", entry)), "iOS device");
  EXPECT_EQ(text(item("subtitle", entry)), "iPhone 13");
  EXPECT_EQ(text(item("link", entry)), " · Wi-Fi");
  EXPECT_EQ(item("dot", entry)->property("tone").value<QColor>(), lightTheme().danger);
  EXPECT_TRUE(item("error")->isVisible());

  const QString markup = R"(<img src="http://127.0.0.1:9/x"><b>Anna</b>)";
  d->basic.DeviceName = markup.toStdString();
  d->phase = phasePairing;
  refresh();
  spin(20ms);  // the list's items are made again
  entry = item("device:UDID-A");
  ASSERT_TRUE(entry);
  auto* title = item("title", entry);
  EXPECT_EQ(text(title), markup);
  EXPECT_EQ(title->property("textFormat").toInt(), 0);  // Text.PlainText
  EXPECT_EQ(item("dot", entry)->property("tone").value<QColor>(), lightTheme().warning);
  EXPECT_TRUE(item("pairing")->isVisible());

  d->phase = phaseInspecting;
  refresh();
  spin(20ms);
  entry = item("device:UDID-A");
  ASSERT_TRUE(entry);
  EXPECT_EQ(item("dot", entry)->property("tone").value<QColor>(), kInfoBlue);
}

TEST_F(Window, LanguagePickerSwitchesEveryText) {
  unreachable();
  startApp();
  load();
  auto* picker = item("languagePicker");
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->property("count").toInt(), 3);
  EXPECT_EQ(picker->property("currentIndex").toInt(), 1);
  EXPECT_EQ(shell->languages()[0].toMap()["name"].toString(), "中文（简体）");
  EXPECT_EQ(shell->languages()[2].toMap()["name"].toString(), "Deutsch");

  QMetaObject::invokeMethod(picker, "activated", Q_ARG(int, 2));
  spin(20ms);
  EXPECT_EQ(window->title(), "Velkaro · iPhone-Verwaltung");
  EXPECT_EQ(text(item("listTitle")),
            QString::fromStdString(locales::Format("de", "sidebarDevices")));
  EXPECT_EQ(picker->property("currentIndex").toInt(), 2);
  EXPECT_TRUE(text(item("muxHint")).startsWith("Den Dienst usbmuxd starten"));
}

TEST_F(Window, ClickingADeviceShowsIt) {
  unreachable();
  startApp();
  load();
  addDevice("UDID-A", "USB");
  addDevice("UDID-B", "USB");
  refresh();
  spin(20ms);
  auto* second = item("device:UDID-B");
  ASSERT_TRUE(second);
  QPointF centre = second->mapToScene(QPointF(second->width() / 2, second->height() / 2));
  QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
  spin(20ms);
  EXPECT_EQ(app->selected(), "UDID-B");
  EXPECT_TRUE(shell->devices().at(1).selected);
}

}  // namespace
}  // namespace velkaro::gui::testing
