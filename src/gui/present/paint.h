// Paint: a colour as the views name it, a theme role or one of the program's fixed colours, with
// the opacity factor it is tinted by. The window resolves it against the current theme.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "gui/present/status_icon.h"
#include "inspect/record/status.h"

namespace velkaro::gui::present {

// The nine colour roles of the window's theme.
enum class ThemeRole {
  Background,
  Border,
  Text,
  MutedText,
  Accent,
  AccentText,
  Danger,
  Warning,
  Success,
};

// The program's own colours, as 0xRRGGBB.
inline constexpr std::uint32_t kInfoBlue = 0x3b82f6;
inline constexpr std::uint32_t kWhite = 0xffffff;

struct Paint {
  std::optional<ThemeRole> role{};  // none: the fixed colour `rgb`
  std::uint32_t rgb = 0;
  double tint = 1;  // opacity factor applied to the colour's own opacity

  static Paint of(ThemeRole r, double tint = 1) { return Paint{r, 0, tint}; }
  static Paint fixed(std::uint32_t rgb, double tint = 1) { return Paint{std::nullopt, rgb, tint}; }
  // The same colour tinted once more.
  Paint tinted(double factor) const { return Paint{role, rgb, tint * factor}; }

  bool operator==(const Paint&) const = default;
};

// A colour's 8-bit opacity multiplied by a tint, rounded to the nearest step and held to 0..255.
int tintedAlpha(int alpha, double factor);

// The colour of a status: pass success, info the info blue, warn warning, fail danger, anything
// else muted text.
Paint statusPaint(inspect::Status s);

}  // namespace velkaro::gui::present
