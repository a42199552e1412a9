// The report's facts card: nine rows of the device's key facts, masked, with "--" for an empty
// value.
#pragma once

#include <vector>

#include "gui/present/rows.h"
#include "inspect/analysis/report.h"
#include "inspect/report/mask.h"

namespace velkaro::gui::present {

// Model identifier, iOS version, serial number and sales region from the summary; then the
// values of the first checks titled Activation, Activation Lock, Jailbreak, Battery health and
// Charge cycles (empty without such a check).
std::vector<Row> reportFacts(const inspect::Report& report, const inspect::Mask& mask);

}  // namespace velkaro::gui::present
