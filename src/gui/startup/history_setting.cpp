#include "gui/startup/history_setting.h"

#include <QSettings>

#include "base/environment.h"

namespace velkaro::gui {
namespace {

constexpr const char* kKey = "history/keep";

}  // namespace

void rememberHistorySetting(Environment& env, SettingWriter& writer) {
  env.keepHistory = QSettings().value(kKey, true).toBool();
  env.keepHistoryChanged = [w = &writer](bool keep) { w->set(kKey, keep); };
}

history::Env processEnvironment() {
  return [](std::string_view name) { return environmentValue(name); };
}

}  // namespace velkaro::gui
