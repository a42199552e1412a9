// The window's history setting: whether Inspect keeps its inspections, remembered between starts
// in the window's settings, and the process environment that says where the history is.
#pragma once

#include "gui/controller/app.h"
#include "gui/startup/setting_writer.h"

namespace velkaro::gui {

// Sets `env.keepHistory` from the remembered choice (on when none) and remembers each change
// through `writer`, which must outlive the controller.
void rememberHistorySetting(Environment& env, SettingWriter& writer);

// The process's own environment variables (VELKARO_HISTORY, XDG_DATA_HOME, HOME...).
history::Env processEnvironment();

}  // namespace velkaro::gui
