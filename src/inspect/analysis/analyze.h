// Analyze: turns one RawData into one Report in the given language. Pure: no I/O, and the time
// of the analysis is an argument, not read from a clock.
#pragma once

#include <string_view>

#include "inspect/record/raw_data.h"
#include "inspect/analysis/report.h"

namespace velkaro::inspect {

// Never fails: what is missing shows as checks with status unknown and as error lines.
Report Analyze(const RawData& raw, TimePoint now, std::string_view lang);

}  // namespace velkaro::inspect
