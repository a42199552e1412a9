#include "gui/window_models.h"

#include <mutex>

#include "gui/overview_view.h"
#include "gui/report_view.h"
#include "gui/save_dialog.h"
#include "gui/shell.h"
#include "gui/verify_view.h"
#include "gui/window_place.h"

namespace velkaro::gui {
namespace {

// Carries an engine's instances; a child of the engine, found again by the singleton factories.
class ModelsOfEngine : public QObject {
 public:
  ModelsOfEngine(const WindowModels& m, QObject* parent) : QObject(parent), models(m) {
    setObjectName("velkaroWindowModels");
  }
  WindowModels models;
};

const WindowModels& modelsOf(QQmlEngine* engine) {
  static const WindowModels none;
  auto* held =
      engine->findChild<ModelsOfEngine*>("velkaroWindowModels", Qt::FindDirectChildrenOnly);
  return held ? held->models : none;
}

// The instance for the engine; the engine must not delete what the window's owner keeps.
template <typename T, T* WindowModels::*member>
QObject* instanceFor(QQmlEngine* engine, QJSEngine*) {
  T* object = modelsOf(engine).*member;
  if (object) QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
  return object;
}

void registerTypes() {
  constexpr const char* kModule = "Velkaro";
  qmlRegisterSingletonType<Shell>(kModule, 1, 0, "Shell", instanceFor<Shell, &WindowModels::shell>);
  qmlRegisterSingletonType<OverviewView>(kModule, 1, 0, "OverviewModel",
                                         instanceFor<OverviewView, &WindowModels::overview>);
  qmlRegisterSingletonType<ReportView>(kModule, 1, 0, "ReportModel",
                                       instanceFor<ReportView, &WindowModels::report>);
  qmlRegisterSingletonType<SaveDialogBridge>(kModule, 1, 0, "SaveDialogs",
                                             instanceFor<SaveDialogBridge, &WindowModels::dialogs>);
  qmlRegisterSingletonType<WindowPlace>(kModule, 1, 0, "WindowPlace",
                                        instanceFor<WindowPlace, &WindowModels::place>);
  qmlRegisterUncreatableType<DeviceList>(kModule, 1, 0, "DeviceList", "made by the shell");
  qmlRegisterUncreatableType<ReportRows>(kModule, 1, 0, "ReportRows", "made by the report");
  qmlRegisterUncreatableType<VerifyView>(kModule, 1, 0, "VerifyView", "made by the shell");
  constexpr const char* kOverview = "made by the overview";
  qmlRegisterUncreatableType<OverviewTexts>(kModule, 1, 0, "OverviewTexts", kOverview);
  qmlRegisterUncreatableType<OverviewBattery>(kModule, 1, 0, "OverviewBattery", kOverview);
  qmlRegisterUncreatableType<OverviewStorage>(kModule, 1, 0, "OverviewStorage", kOverview);
  qmlRegisterUncreatableType<OverviewInspection>(kModule, 1, 0, "OverviewInspection", kOverview);
  qmlRegisterUncreatableType<OverviewSections>(kModule, 1, 0, "OverviewSections", kOverview);
  qmlRegisterUncreatableType<OverviewHistoryList>(kModule, 1, 0, "OverviewHistoryList", kOverview);
  qmlRegisterUncreatableType<OverviewBatteryDetails>(kModule, 1, 0, "OverviewBatteryDetails",
                                                     kOverview);
  qmlRegisterUncreatableType<OverviewStorageDetails>(kModule, 1, 0, "OverviewStorageDetails",
                                                     kOverview);
  qmlRegisterUncreatableType<OverviewICloudDetails>(kModule, 1, 0, "OverviewICloudDetails",
                                                    kOverview);
  qmlRegisterUncreatableType<VariantRows>(kModule, 1, 0, "VariantRows", "made by a view");
}

}  // namespace

void exposeWindowModels(QQmlEngine& engine, const WindowModels& models) {
  static std::once_flag once;
  std::call_once(once, registerTypes);
  new ModelsOfEngine(models, &engine);
}

}  // namespace velkaro::gui
