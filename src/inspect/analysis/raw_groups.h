// buildRaw: the report's appendix of every raw value the collection run read, one group per
// place the values came from, each value written by FormatMarked (identifiers marked).
#pragma once

#include <string_view>
#include <vector>

#include "inspect/analysis/report.h"
#include "inspect/record/raw_data.h"

namespace velkaro::inspect {

// Items of every group are sorted by label, so the order of the localised labels of the
// analytics groups depends on the language.
std::vector<RawGroup> buildRaw(std::string_view lang, const RawData& raw);

}  // namespace velkaro::inspect
