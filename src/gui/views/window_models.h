// WindowModels: the view models one window's QML reaches as singletons of the QML module "Velkaro"
// (Shell, OverviewView, ReportView, SaveDialogBridge, WindowPlace, Theme). Each engine gets the
// instances its window's owner gave it, so several windows (the tests make many) never share one;
// each singleton's create() asks here for its engine's.
#pragma once

#include <QQmlEngine>

namespace velkaro::gui {

class Shell;
class OverviewView;
class ReportView;
class SaveDialogBridge;
class WindowPlace;
class Theme;

struct WindowModels {
  Shell* shell = nullptr;
  OverviewView* overview = nullptr;
  ReportView* report = nullptr;
  SaveDialogBridge* dialogs = nullptr;
  WindowPlace* place = nullptr;
  Theme* theme = nullptr;
};

// Hands this engine its instances; call before the engine loads the window. The instances stay
// owned by the caller and must outlive the engine.
void exposeWindowModels(QQmlEngine& engine, const WindowModels& models);

// The instances handed to `engine`, none where nothing was handed.
const WindowModels& windowModelsOf(QQmlEngine* engine);

}  // namespace velkaro::gui
