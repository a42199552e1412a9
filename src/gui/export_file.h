// What an export writes: the proposed file name, and the report as the chosen name asks for it.
#pragma once

#include <string>
#include <string_view>

#include "base/error.h"
#include "inspect/analysis/report.h"

namespace velkaro::gui {

// "inspection-report[-SERIAL]-YYYYMMDD-HHMM.txt", the time in local time, the prefix in the
// report's language.
std::string proposedFileName(const inspect::Report& r);

// Whether the chosen path asks for JSON: its last element's extension is ".json" in any case.
bool wantsJSON(std::string_view path);

// Writes the report to the file (writeFile) as its name asks for: JSON or the text form.
Result<void> writeExport(const inspect::Report& r, const std::string& path);

}  // namespace velkaro::gui
