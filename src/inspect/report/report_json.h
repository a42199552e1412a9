// JSON: the report as a JSON document with every raw value, which the command line prints with
// -json and the window exports. Members keep the report's field names and order.
#pragma once

#include <string>

#include "base/error.h"
#include "inspect/analysis/report.h"

namespace velkaro::inspect {

// The document without a final line feed. Fails only on a battery figure that is not finite,
// which the analysis does not produce.
Result<std::string> JSON(const Report& r);

}  // namespace velkaro::inspect
