// Page 1 of the HTML report: what a buyer reads first. The verdict with its counts, the main
// issues, the phone's identity, its battery and storage, Activation Lock and device management,
// and when and with which version it was inspected.
#pragma once

#include <string>

#include "inspect/analysis/report.h"
#include "inspect/html/markup.h"
#include "inspect/report/mask.h"

namespace velkaro::inspect::html {

// The battery gauge of the report: its health in the colour of the health check.
std::string reportBatteryGauge(const Report& r);

// `masked` adds the line that says identifiers are partly hidden; `version` is the program's.
std::string frontPage(Flavour f, const Report& r, const Mask& mask, bool masked,
                      std::string_view version);

}  // namespace velkaro::inspect::html
