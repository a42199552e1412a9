// Test fixture: the real Main.qml over the controller on the offscreen platform, with the page
// view models a test hands it, and the window's items found by name.
#pragma once

#include <QAbstractItemModelTester>
#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <memory>
#include <vector>

#include "gui/icons.h"
#include "gui/overview_view.h"
#include "gui/report_view.h"
#include "gui/save_dialog.h"
#include "gui/window_models.h"
#include "gui/window_place.h"
#include "gui_fixture.h"

namespace velkaro::gui::testing {

// The overview's list models, every one a page or dialog of it binds to.
inline std::vector<QAbstractItemModel*> overviewModels(const OverviewView& v) {
  return {v.infoRows(),
          v.battery()->rows(),
          v.inspection()->categories(),
          v.sections(),
          v.batteryDetails()->chargeRows(),
          v.batteryDetails()->healthRows(),
          v.batteryDetails()->readings(),
          v.batteryDetails()->notes(),
          v.storageDetails()->legend(),
          v.storageDetails()->info(),
          v.storageDetails()->limits(),
          v.icloudDetails()->sync(),
          v.icloudDetails()->backup(),
          v.historyList()->rows()};
}

class WithWindow : public WithController {
 protected:
  void TearDown() override {
    engine.reset();
    modelCheckers.clear();
    overviewModel.reset();
    reportModel.reset();
    WithController::TearDown();
  }

  // Loads the whole window over the controller (started first) with every page's view model.
  void loadMain(Theme theme = lightTheme()) {
    overviewModel = std::make_unique<OverviewView>(*app, theme);
    checkModels(overviewModels(*overviewModel));
    reportModel = std::make_unique<ReportView>(*app, theme);
    engine = std::make_unique<QQmlApplicationEngine>();
    engine->addImageProvider("icons", new IconProvider);
    exposeWindowModels(
        *engine, {shell.get(), overviewModel.get(), reportModel.get(), dialogs.get(), &place});
    engine->load(QUrl("qrc:/velkaro/qml/Main.qml"));
    ASSERT_FALSE(engine->rootObjects().isEmpty());
    window = qobject_cast<QQuickWindow*>(engine->rootObjects().front());
    ASSERT_TRUE(window);
  }

  // Each model runs under Qt's model checker, which stops the test at a change announced out of
  // order or a row it cannot reach.
  void checkModels(const std::vector<QAbstractItemModel*>& models) {
    for (QAbstractItemModel* m : models)
      modelCheckers.push_back(std::make_unique<QAbstractItemModelTester>(
          m, QAbstractItemModelTester::FailureReportingMode::Fatal));
  }
  // Searches the visual tree, where the items a Repeater or a view makes are found too.
  static QQuickItem* search(QQuickItem* root, const QString& name) {
    if (root->objectName() == name) return root;
    for (QQuickItem* child : root->childItems())
      if (QQuickItem* found = search(child, name)) return found;
    return nullptr;
  }
  QQuickItem* item(const QString& name, QQuickItem* in = nullptr) {
    return search(in ? in : window->contentItem(), name);
  }
  static QString text(QObject* o) { return o ? o->property("text").toString() : QString("<none>"); }

  // A test that exports makes its own in a folder of its own and hands its opener to the
  // controller.
  std::unique_ptr<SaveDialogBridge> dialogs = std::make_unique<SaveDialogBridge>(QDir::tempPath());
  WindowPlace place{"test"};
  std::unique_ptr<OverviewView> overviewModel;
  std::vector<std::unique_ptr<QAbstractItemModelTester>> modelCheckers;
  std::unique_ptr<ReportView> reportModel;
  std::unique_ptr<QQmlApplicationEngine> engine;
  QQuickWindow* window = nullptr;
};

}  // namespace velkaro::gui::testing
