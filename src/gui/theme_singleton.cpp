#include "gui/theme_singleton.h"

namespace velkaro::gui {

QColor Theme::sidebarBackground() const { return mix(colors.background, colors.text, 0.035); }
QColor Theme::selectedItem() const { return tint(colors.accent, 0.14); }
QColor Theme::hoveredItem() const { return tint(colors.text, 0.05); }
QColor Theme::dangerBox() const { return tint(colors.danger, 0.1); }
QColor Theme::pairingCircle() const { return tint(colors.warning, 0.14); }
QColor Theme::errorCircle() const { return tint(colors.danger, 0.12); }
QColor Theme::welcomeCircle() const { return tint(colors.accent, 0.1); }

}  // namespace velkaro::gui
