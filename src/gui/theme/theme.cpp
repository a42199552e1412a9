#include "gui/theme/theme.h"

#include <algorithm>
#include <cmath>

namespace velkaro::gui {

Palette lightTheme() {
  return Palette{
      .background = QColor("#ffffff"),
      .border = QColor("#e4e4e7"),
      .text = QColor("#18181b"),
      .muted = QColor("#71717a"),
      .accent = QColor("#7c3aed"),
      .accentText = QColor("#ffffff"),
      .danger = QColor("#dc2626"),
      .warning = QColor("#d97706"),
      .success = QColor("#16a34a"),
  };
}

Palette darkTheme() {
  return Palette{
      .background = QColor("#18181b"),
      .border = QColor("#3f3f46"),
      .text = QColor("#f4f4f5"),
      .muted = QColor("#a1a1aa"),
      .accent = QColor("#a78bfa"),
      .accentText = QColor("#18181b"),
      .danger = QColor("#f87171"),
      .warning = QColor("#fbbf24"),
      .success = QColor("#4ade80"),
  };
}

Palette themeForPalette(const QColor& window, const QColor& windowText) {
  return window.lightnessF() < windowText.lightnessF() ? darkTheme() : lightTheme();
}

QColor tint(const QColor& c, double factor) {
  QColor out = c;
  long alpha = std::lround(c.alpha() * factor);
  out.setAlpha(static_cast<int>(std::clamp(alpha, 0L, 255L)));
  return out;
}

QColor mix(const QColor& from, const QColor& to, double t) {
  auto channel = [t](int a, int b) {
    return static_cast<int>(std::clamp(std::lround(a + (b - a) * t), 0L, 255L));
  };
  return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                channel(from.blue(), to.blue()), channel(from.alpha(), to.alpha()));
}

QColor statusColor(const Palette& t, inspect::Status s) {
  switch (s) {
    case inspect::Status::Pass:
      return t.success;
    case inspect::Status::Info:
      return kInfoBlue;
    case inspect::Status::Warn:
      return t.warning;
    case inspect::Status::Fail:
      return t.danger;
    default:
      return t.muted;
  }
}

QColor paintColor(const Palette& t, const present::Paint& p) {
  QColor base(static_cast<QRgb>(p.rgb));
  if (p.role) {
    switch (*p.role) {
      case present::ThemeRole::Background:
        base = t.background;
        break;
      case present::ThemeRole::Border:
        base = t.border;
        break;
      case present::ThemeRole::Text:
        base = t.text;
        break;
      case present::ThemeRole::MutedText:
        base = t.muted;
        break;
      case present::ThemeRole::Accent:
        base = t.accent;
        break;
      case present::ThemeRole::AccentText:
        base = t.accentText;
        break;
      case present::ThemeRole::Danger:
        base = t.danger;
        break;
      case present::ThemeRole::Warning:
        base = t.warning;
        break;
      case present::ThemeRole::Success:
        base = t.success;
        break;
    }
  }
  QColor out = base;
  out.setAlpha(present::tintedAlpha(base.alpha(), p.tint));
  return out;
}

}  // namespace velkaro::gui
