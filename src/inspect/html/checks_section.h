// The HTML report's table of every check, grouped by category in report order: the check, the
// factory value and the value read now (each with its date), and the result, with the check's
// explanation under it.
#pragma once

#include <string>

#include "inspect/analysis/report.h"
#include "inspect/html/markup.h"
#include "inspect/report/mask.h"

namespace velkaro::inspect::html {

// Starts a new page in print.
std::string checksSection(Flavour f, const Report& r, const Mask& mask);

}  // namespace velkaro::inspect::html
