// The report a stored inspection holds, read back from its JSON so that the window can show an
// earlier inspection as it was: in the language it was made in, at the time it was made.
#pragma once

#include "base/error.h"
#include "history/inspection.h"
#include "inspect/analysis/report.h"

namespace velkaro::history {

// The row's report (the row must carry its report JSON). What the JSON does not keep stays empty:
// a check's factory and read values and its short title. A member of the wrong type reads as
// absent, since anyone with access to the database may have changed it; a document that is not
// a JSON object is an error.
Result<inspect::Report> storedReport(const Inspection& row);

}  // namespace velkaro::history
