// Test fixture: the real window with the overview's view model, on the offscreen platform against
// the simulator, with the clipboard and the browser replaced by recorders.
#pragma once

#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "gui/icons.h"
#include "gui/overview_view.h"
#include "gui/save_dialog.h"
#include "gui/window_place.h"
#include "gui_fixture.h"

namespace velkaro::gui::testing {

// Dana's iPhone 15 Pro is in good order; Emil's iPhone 11 has a replaced battery.
inline constexpr devsim::SamplePhone kDana{"00008130-0019384C0E12803A", 5};
inline constexpr devsim::SamplePhone kEmil{"00008030-001C2D3E4F506A1B", 6};

class WithOverview : public WithController {
 protected:
  void SetUp() override {
    WithController::SetUp();
    env.setClipboard = [this](const std::string& text) -> Result<void> {
      clipboard.push_back(text);
      return {};
    };
    env.openUrl = [this](const std::string& url) -> Result<void> {
      opened.push_back(url);
      return {};
    };
  }
  void TearDown() override {
    engine.reset();
    view.reset();
    WithController::TearDown();
  }

  // Starts the controller and loads the window; `theme` as the shell and the page use it.
  void load(Theme theme = lightTheme()) {
    startApp();
    view = std::make_unique<OverviewView>(*app, theme);
    engine = std::make_unique<QQmlApplicationEngine>();
    engine->addImageProvider("icons", new IconProvider);
    engine->rootContext()->setContextProperty("shell", shell.get());
    engine->rootContext()->setContextProperty("overview", view.get());
    engine->rootContext()->setContextProperty("dialogs", &dialogs);
    engine->rootContext()->setContextProperty("place", &place);
    engine->load(QUrl("qrc:/velkaro/qml/Main.qml"));
    ASSERT_FALSE(engine->rootObjects().isEmpty());
    window = qobject_cast<QQuickWindow*>(engine->rootObjects().front());
    ASSERT_TRUE(window);
    window->resize(1180, 780);
    spin(50ms);
  }

  // Plugs the phone in and waits for its overview page.
  void plugIn(const devsim::SamplePhone& p) {
    ASSERT_TRUE(sim().attach(p.deviceID));
    ASSERT_TRUE(eventually([&] { return inPhase(p, phaseOverview); }));
    app->select(p.udid);
    emit app->changed();
    ASSERT_TRUE(eventually([&] { return item("homeTitle") && item("homeTitle")->isVisible(); }));
    spin(30ms);
  }

  static QQuickItem* search(QQuickItem* root, const QString& name) {
    if (root->objectName() == name) return root;
    for (QQuickItem* child : root->childItems())
      if (QQuickItem* found = search(child, name)) return found;
    return nullptr;
  }
  // An item by name anywhere in the window, the open dialogs included.
  QQuickItem* item(const QString& name, QQuickItem* in = nullptr) {
    return search(in ? in : window->contentItem(), name);
  }
  // A dialog's frame (the popup) by name.
  QObject* dialog(const QString& name) {
    return engine->rootObjects().front()->findChild<QObject*>(name);
  }
  bool isOpen(const QString& name) {
    QObject* d = dialog(name);
    return d && d->property("opened").toBool();
  }
  // The dialog's own content, to search inside.
  QQuickItem* dialogContent(const QString& name) {
    QObject* d = dialog(name);
    return d ? d->property("contentItem").value<QQuickItem*>() : nullptr;
  }
  static QString text(QObject* o) { return o ? o->property("text").toString() : "<none>"; }
  void click(QQuickItem* it) {
    ASSERT_TRUE(it);
    QPointF centre = it->mapToScene(QPointF(it->width() / 2, it->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
    spin(40ms);
  }
  std::shared_ptr<const inspect::Overview> overviewOf(const devsim::SamplePhone& p) {
    return find(p.udid)->overviewIn(app->language());
  }

  std::vector<std::string> clipboard;
  std::vector<std::string> opened;
  SaveDialogBridge dialogs;
  WindowPlace place{"test"};
  std::unique_ptr<OverviewView> view;
  std::unique_ptr<QQmlApplicationEngine> engine;
  QQuickWindow* window = nullptr;
};

}  // namespace velkaro::gui::testing
