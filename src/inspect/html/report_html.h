// HTML: the report as one page to hand over, print or save as PDF. A self-contained HTML5
// document: styles and pictures inside it, no scripts, nothing fetched, every word from the
// catalogue in the report's language and everything the phone said escaped as text.
#pragma once

#include <string>

#include "inspect/analysis/report.h"

namespace velkaro::inspect {

// With `hideIDs` the identifiers are masked as the window masks them (hiddenIdentifiers) and
// page 1 says so. The document ends with a line feed.
std::string HTML(const Report& r, bool hideIDs);

}  // namespace velkaro::inspect
