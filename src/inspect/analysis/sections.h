// buildSections: the report's descriptive sections (hardware, identifiers, system, cellular and
// the parts' serials), which show what the device reports without judging it.
#pragma once

#include <optional>
#include <vector>

#include "inspect/analysis/analysis.h"
#include "inspect/analysis/battery.h"
#include "inspect/analysis/report.h"

namespace velkaro::inspect {

// Reads the analysis state after the check groups ran (the jailbreak row shows that check's
// value). A field is kept only when its value is not blank, a section only when it has fields.
std::vector<Section> buildSections(const Analysis& a, const std::optional<Battery>& battery);

}  // namespace velkaro::inspect
