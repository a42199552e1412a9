// What an export writes: the proposed file name, and the report as the chosen name asks for it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "attest/station.h"
#include "base/error.h"
#include "inspect/analysis/report.h"

namespace velkaro::gui {

// "inspection-report[-SERIAL]-YYYYMMDD-HHMM.txt", the time in local time, the prefix in the
// report's language; the serial masked with `hideIDs` and made safe (safeNamePart) either way.
std::string proposedFileName(const inspect::Report& r, bool hideIDs);

enum class ExportForm { Text, JSON, HTML, PDF };

// A stored inspection's JSON as it was printed, and as its station signed it when the history
// kept that.
struct StoredDocument {
  std::string printed;
  std::optional<std::string> signedJSON;
};

// What the chosen path asks for by the extension of its last element, in any case: ".json",
// ".html" or ".htm", ".pdf"; anything else is text.
ExportForm exportForm(std::string_view path);

// Writes the report to the file (writeFile) as its name asks for. With `hideIDs` the text, the
// HTML page and the PDF are masked as the window masks; the JSON keeps every raw value. With a
// `signer` the text, the JSON and the page are signed as the command line signs them, and the
// PDF shows the signature's QR code and line on page 1. For a stored inspection, its JSON signed
// when it was made is its JSON export as it is; what else it exports is signed by `signer` now,
// for the inspection's own time and over the JSON as it was printed.
Result<void> writeExport(const inspect::Report& r, const std::string& path, bool hideIDs,
                         const attest::Station* signer = nullptr,
                         const StoredDocument* stored = nullptr);

}  // namespace velkaro::gui
