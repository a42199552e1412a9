// What an export writes and where: the proposed file name, the encoding the chosen name asks
// for, and a write that never leaves a half-written file in place of an existing one.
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

// The bytes of the report as the path asks for them.
Result<std::string> encodeFor(const inspect::Report& r, std::string_view path);

// Writes beside the target, then renames over it, with permissions rw-r--r--.
Result<void> writeReplacing(const std::string& path, std::string_view bytes);

}  // namespace velkaro::gui
