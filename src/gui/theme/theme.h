// Palette: the nine colour roles of the window in light and dark, the program's own colours, and
// the colours that follow from a status.
#pragma once

#include <QColor>

#include "gui/present/paint.h"
#include "gui/present/status_icon.h"
#include "inspect/record/status.h"

namespace velkaro::gui {

struct Palette {
  QColor background, border, text, muted, accent, accentText, danger, warning, success;
  int radius = 7;
};

Palette lightTheme();
Palette darkTheme();
// Dark when the platform's window colour is darker than its text colour.
Palette themeForPalette(const QColor& window, const QColor& windowText);

inline const QColor kInfoBlue{0x3b, 0x82, 0xf6};
inline const QColor kLogoFrom{0xa8, 0x55, 0xf7};
inline const QColor kLogoTo{0x6d, 0x28, 0xd9};
inline const QColor kWhite{0xff, 0xff, 0xff};

// The colour with its opacity multiplied by `factor`, in steps of 1/255, held within 0..255.
QColor tint(const QColor& c, double factor);
// `from` moved the fraction `t` of the way toward `to`, channel by channel.
QColor mix(const QColor& from, const QColor& to, double t);

QColor statusColor(const Palette& t, inspect::Status s);
// The icon name of a status: check, info, warning, cross or question.
using present::statusIcon;

// A computed colour resolved against the theme: its role's colour (or the fixed colour), tinted.
QColor paintColor(const Palette& t, const present::Paint& p);

}  // namespace velkaro::gui
