// Palette: the nine colour roles of the window in light and dark, the program's own colours, and
// the colours that follow from a status or a device's phase.
#pragma once

#include <QColor>
#include <optional>
#include <string>
#include <string_view>

#include "gui/device_state.h"
#include "gui/present/paint.h"
#include "gui/present/status_icon.h"
#include "inspect/analysis/report.h"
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

// The sidebar dot; `verdict` is the status of the device's report when it has one.
QColor dotColor(const Palette& t, phase p, std::optional<inspect::Status> verdict);

// What the dot says beside its colour, so that "waiting for trust" and "warnings" (both amber), or
// "stopped by an error" and "failed checks" (both red), can be told apart: a ring for a phone on
// its way, a filled dot for a verdict, and a tip in words.
struct DotLegend {
  bool hollow = false;
  std::string tip{};
  bool operator==(const DotLegend&) const = default;
};
DotLegend dotLegend(std::string_view lang, phase p, const std::optional<inspect::Verdict>& verdict);

}  // namespace velkaro::gui
