// Test fixture: the real window with the overview's view model, on the offscreen platform against
// the simulator, with the clipboard and the browser replaced by recorders.
#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "gui/overview_view.h"
#include "window_fixture.h"

namespace velkaro::gui::testing {

using devsim::kDana;
using devsim::kEmil;

class WithOverview : public WithWindow {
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
  // Starts the controller and loads the window; `theme` as the shell and the page use it.
  void load(Theme theme = lightTheme()) {
    startApp();
    ASSERT_NO_FATAL_FAILURE(loadMain(theme));
    window->resize(1180, 780);
    spin(50ms);
  }

  // Plugs the phone in and waits for its overview page.
  void plugIn(const devsim::SamplePhone& p) {
    ASSERT_TRUE(sim().attach(p.deviceID));
    ASSERT_TRUE(eventually([&] { return inPhase(p, phaseOverview); }));
    app->select(p.udid);
    app->announceEverything();
    ASSERT_TRUE(eventually([&] { return item("homeTitle") && item("homeTitle")->isVisible(); }));
    spin(30ms);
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
  void click(QQuickItem* it) {
    ASSERT_TRUE(it);
    QPointF centre = it->mapToScene(QPointF(it->width() / 2, it->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
    spin(40ms);
  }
  // Clicks a phone in the sidebar once it shows there, as a person does: the list makes a new
  // phone's entry when it next lays itself out, a moment after the controller has the phone.
  void choose(const devsim::SamplePhone& p) {
    const QString name = QString("device:") + p.udid;
    ASSERT_TRUE(eventually([&] { return item(name) != nullptr; }, 2s)) << p.udid;
    click(item(name));
  }
  std::shared_ptr<const inspect::Overview> overviewOf(const devsim::SamplePhone& p) {
    return find(p.udid)->overviewIn(app->language());
  }

  std::vector<std::string> clipboard;
  std::vector<std::string> opened;
};

}  // namespace velkaro::gui::testing
