// WindowModels: the view models one window's QML reaches, as singleton types of the QML module
// "Velkaro" (Shell, OverviewModel, ReportModel, SaveDialogs, WindowPlace, Theme). Each engine gets
// the instances it was given, so several windows (the tests make many) never share one.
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

// Registers the types (once per process) and hands this engine its instances; call before the
// engine loads Main.qml. The instances stay owned by the caller and must outlive the engine.
void exposeWindowModels(QQmlEngine& engine, const WindowModels& models);

}  // namespace velkaro::gui
