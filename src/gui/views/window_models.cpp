#include "gui/views/window_models.h"

#include "gui/theme/theme_singleton.h"
#include "gui/views/overview_view.h"
#include "gui/views/report_view.h"
#include "gui/views/save_dialog.h"
#include "gui/views/shell.h"
#include "gui/views/window_place.h"

namespace velkaro::gui {
namespace {

// Carries an engine's instances; a child of the engine, found again by the singletons' create().
class ModelsOfEngine : public QObject {
 public:
  ModelsOfEngine(const WindowModels& m, QObject* parent) : QObject(parent), models(m) {
    setObjectName("velkaroWindowModels");
  }
  WindowModels models;
};

// The engine must not delete what the window's owner keeps.
template <typename T>
T* keptByOwner(T* object) {
  if (object) QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
  return object;
}

}  // namespace

void exposeWindowModels(QQmlEngine& engine, const WindowModels& models) {
  new ModelsOfEngine(models, &engine);
  if (models.theme) Theme::exposeTo(engine, models.theme);
}

const WindowModels& windowModelsOf(QQmlEngine* engine) {
  static const WindowModels none;
  auto* held =
      engine->findChild<ModelsOfEngine*>("velkaroWindowModels", Qt::FindDirectChildrenOnly);
  return held ? held->models : none;
}

Shell* Shell::create(QQmlEngine* engine, QJSEngine*) {
  return keptByOwner(windowModelsOf(engine).shell);
}
OverviewView* OverviewView::create(QQmlEngine* engine, QJSEngine*) {
  return keptByOwner(windowModelsOf(engine).overview);
}
ReportView* ReportView::create(QQmlEngine* engine, QJSEngine*) {
  return keptByOwner(windowModelsOf(engine).report);
}
SaveDialogBridge* SaveDialogBridge::create(QQmlEngine* engine, QJSEngine*) {
  return keptByOwner(windowModelsOf(engine).dialogs);
}
WindowPlace* WindowPlace::create(QQmlEngine* engine, QJSEngine*) {
  return keptByOwner(windowModelsOf(engine).place);
}

}  // namespace velkaro::gui
