// WindowSession: the controller, its view models and the loaded QML window, made together on
// the UI thread. The window mode runs one; the screenshot tool drives one against a simulator.
#pragma once

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <memory>
#include <optional>
#include <string>

#include "base/error.h"
#include "gui/controller/app.h"
#include "gui/startup/setting_writer.h"
#include "gui/theme/theme_singleton.h"
#include "gui/views/overview_view.h"
#include "gui/views/report_view.h"
#include "gui/views/save_dialog.h"
#include "gui/views/shell.h"
#include "gui/views/window_place.h"
#include "usbmux/settings.h"

namespace velkaro::gui {

class WindowSession {
 public:
  // Needs a QGuiApplication. `lang` is used unless a language was remembered from an earlier run;
  // English when neither is one the window speaks.
  // `theme`, when given, replaces the one that follows the platform's palette.
  static Result<std::unique_ptr<WindowSession>> open(const std::string& lang,
                                                     const usbmux::Settings& mux,
                                                     std::optional<Palette> theme = std::nullopt);

  App& app() { return *controller; }
  Shell& shell() { return *view; }
  OverviewView& overview() { return *overviewView; }
  ReportView& report() { return *reportView; }
  QQuickWindow* window() const { return win; }

 private:
  WindowSession() = default;

  // First, so that it ends last: the controller asks it to remember settings until it ends.
  SettingWriter settings;
  SaveDialogBridge dialogs{SaveDialogBridge::defaultFolder()};
  std::unique_ptr<WindowPlace> place;
  std::unique_ptr<Theme> colors;
  std::unique_ptr<App> controller;
  std::unique_ptr<Shell> view;
  std::unique_ptr<OverviewView> overviewView;
  std::unique_ptr<ReportView> reportView;
  std::unique_ptr<QQmlApplicationEngine> engine;
  QQuickWindow* win = nullptr;
};

}  // namespace velkaro::gui
