// The sidebar dot of a device: its colour by phase and verdict, and what it says beside the colour.
#pragma once

#include <QColor>
#include <optional>
#include <string>
#include <string_view>

#include "gui/controller/device_state.h"
#include "gui/theme/theme.h"
#include "inspect/analysis/report.h"
#include "inspect/record/status.h"

namespace velkaro::gui {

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
