#include "gui/theme/theme_singleton.h"

namespace velkaro::gui {
namespace {

// Carries an engine's theme; a child of the engine, found again by create().
class ThemeOfEngine : public QObject {
 public:
  ThemeOfEngine(Theme* t, QObject* parent) : QObject(parent), theme(t) {
    setObjectName("velkaroTheme");
  }
  Theme* theme;
};

}  // namespace

void Theme::exposeTo(QQmlEngine& engine, Theme* theme) { new ThemeOfEngine(theme, &engine); }

Theme* Theme::create(QQmlEngine* engine, QJSEngine*) {
  auto* held = engine->findChild<ThemeOfEngine*>("velkaroTheme", Qt::FindDirectChildrenOnly);
  if (!held || !held->theme) return nullptr;
  // The engine must not delete what the window's owner keeps.
  QQmlEngine::setObjectOwnership(held->theme, QQmlEngine::CppOwnership);
  return held->theme;
}

QColor Theme::sidebarBackground() const { return mix(colors.background, colors.text, 0.035); }
QColor Theme::selectedItem() const { return tint(colors.accent, 0.14); }
QColor Theme::hoveredItem() const { return tint(colors.text, 0.05); }
QColor Theme::dangerBox() const { return tint(colors.danger, 0.1); }
QColor Theme::pairingCircle() const { return tint(colors.warning, 0.14); }
QColor Theme::errorCircle() const { return tint(colors.danger, 0.12); }
QColor Theme::welcomeCircle() const { return tint(colors.accent, 0.1); }

}  // namespace velkaro::gui
