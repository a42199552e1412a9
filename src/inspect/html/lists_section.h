// The HTML report's closing lists: what to check by hand, and what could not be read.
#pragma once

#include <string>

#include "inspect/analysis/report.h"
#include "inspect/html/markup.h"
#include "inspect/report/mask.h"

namespace velkaro::inspect::html {

// Empty when the report has neither.
std::string listsSection(Flavour f, const Report& r, const Mask& mask);

}  // namespace velkaro::inspect::html
