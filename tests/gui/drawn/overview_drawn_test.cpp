// The drawn items painted for real on the offscreen platform and checked at a few pixels: the
// ring's filled arc and its faint track, and the storage bar's two-unit sliver.
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <functional>
#include <memory>

#include "gui/drawn/drawn_item.h"
#include "gui/drawn/storage_bar_item.h"
#include "gui/startup/window_module.h"
#include "gui/theme/theme.h"
#include "gui/theme/theme_singleton.h"

namespace velkaro::gui::testing {
namespace {

// Shows one item made from QML in a window of its own and grabs the window's pixels.
class Drawn : public ::testing::Test {
 protected:
  void SetUp() override { useWindowModule(engine); }

  // `setUp` sets what QML cannot write, before the item is shown.
  QImage grab(const QByteArray& qml, QSize size,
              const std::function<void(QQuickItem*)>& setUp = {}) {
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Velkaro\n" + qml, QUrl());
    std::unique_ptr<QObject> made(component.create());
    EXPECT_TRUE(made) << component.errorString().toStdString();
    if (!made) return {};
    auto* item = qobject_cast<QQuickItem*>(made.get());
    item->setProperty("theme", QVariant::fromValue(&colors));
    if (setUp) setUp(item);
    window.resize(size);
    window.setColor(Qt::white);
    item->setParentItem(window.contentItem());
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    QImage image = window.grabWindow();
    item->setParentItem(nullptr);
    return image;
  }

  // Close enough to the wanted colour, antialiasing aside.
  static bool near(QColor got, QColor want, int slack = 12) {
    return std::abs(got.red() - want.red()) <= slack &&
           std::abs(got.green() - want.green()) <= slack &&
           std::abs(got.blue() - want.blue()) <= slack;
  }

  Theme colors{lightTheme()};
  QQmlEngine engine;
  QQuickWindow window;
};

TEST_F(Drawn, RingFillsFromTheTopClockwiseToItsFraction) {
  QImage image =
      grab("RingItem { width: 64; height: 64; fraction: 0.25; color: '#ff0000' }", {64, 64});
  ASSERT_FALSE(image.isNull());
  // Radius 28 about (32, 32): the stroke's middle at 45 degrees right of the top is red, the same
  // place on the left lies on the faint track, and the centre is empty.
  const double r = 28, d = r / std::sqrt(2.0);
  QColor filled = image.pixelColor(int(32 + d), int(32 - d));
  QColor track = image.pixelColor(int(32 - d), int(32 - d));
  EXPECT_TRUE(near(filled, Qt::red)) << filled.name().toStdString();
  EXPECT_FALSE(near(track, Qt::red)) << track.name().toStdString();
  EXPECT_TRUE(near(track, QColor(0xeb, 0xeb, 0xeb), 24)) << track.name().toStdString();
  EXPECT_EQ(image.pixelColor(32, 32), QColor(Qt::white));
  // The arc ends a quarter of the way round: three o'clock is the last filled point.
  EXPECT_TRUE(near(image.pixelColor(32 + 28, 28), Qt::red));
  EXPECT_FALSE(near(image.pixelColor(32 + 27, 32 + 8), Qt::red));
}

TEST_F(Drawn, StorageBarKeepsASliverForATinyEntry) {
  // A thousand bytes on a terabyte, then a quarter of the disk.
  QImage image = grab("StorageBarItem { width: 400; height: 22; total: 1e12 }", {400, 22},
                      [](QQuickItem* bar) {
                        qobject_cast<StorageBarItem*>(bar)->setUsage(
                            {{"", 1000, QColor(0x0000ff)}, {"", 250e9, QColor(0xff0000)}});
                      });
  ASSERT_FALSE(image.isNull());
  // The sliver is two units wide at the left, clipped by the rounded end, so look at the middle.
  EXPECT_TRUE(near(image.pixelColor(1, 11), Qt::blue, 40))
      << image.pixelColor(1, 11).name().toStdString();
  EXPECT_TRUE(near(image.pixelColor(4, 11), Qt::red))
      << image.pixelColor(4, 11).name().toStdString();
  // The red entry ends a quarter of the way along (plus the sliver); the track follows.
  EXPECT_TRUE(near(image.pixelColor(100, 11), Qt::red));
  EXPECT_FALSE(near(image.pixelColor(106, 11), Qt::red));
  // The rounded corner clips the sliver: the very corner shows the window.
  EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
}

}  // namespace
}  // namespace velkaro::gui::testing
