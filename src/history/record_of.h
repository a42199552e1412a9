// The history's record of a finished report: the columns a list shows and the report JSON.
#pragma once

#include "base/error.h"
#include "history/inspection.h"
#include "inspect/analysis/report.h"

namespace velkaro::history {

// The JSON is the same document -json prints, so a stored report reads back as it was shown.
Result<Inspection> recordOf(const inspect::Report& report);

}  // namespace velkaro::history
