// Text: the plain-text form of a report for people, which the command line prints and the window
// copies or exports. Every word comes from the catalogue in the report's language.
#pragma once

#include <string>

#include "inspect/analysis/report.h"

namespace velkaro::inspect {

// Every line ends in a line feed; nothing is wrapped, padded or aligned.
std::string Text(const Report& r);

// With `hideIDs`, the text with each identifier in its masked form (present).
std::string Text(const Report& r, bool hideIDs);

}  // namespace velkaro::inspect
