// The HTML report's pictures, drawn as inline SVG so that the page needs no file: the verdict's
// mark and the battery gauge.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "inspect/record/status.h"

namespace velkaro::inspect::html {

// A disc in the status's colour with a tick (pass), an "i" (info), an exclamation mark (warn), a
// cross (fail) or a question mark (unknown). `label` is its accessible name, escaped here.
std::string verdictMark(Status s, std::string_view label);

// A battery whose fill follows `health` (percent, clamped to 0-100) in the status's colour; an
// empty outline without a health figure.
std::string batteryGauge(std::optional<double> health, Status s);

}  // namespace velkaro::inspect::html
