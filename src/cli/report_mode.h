// The -report, -json and -html modes: inspect one device without a window and print its report as
// text, JSON or an HTML page on standard output, with progress lines on standard error.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "attest/station.h"
#include "base/error.h"
#include "cli/open_device.h"
#include "cli/run.h"
#include "inspect/analysis/report.h"
#include "inspect/record/raw_data.h"
#include "inspect/record/step.h"

namespace velkaro::cli {

enum class ReportForm { Text, JSON, HTML };

// What the report command prints: the form, and whether identifiers are masked (text and HTML
// only; JSON always keeps every raw value).
struct ReportRequest {
  ReportForm form = ReportForm::Text;
  bool mask = false;
  const attest::Station* signer = nullptr;  // unsigned without one
};

// Pairs when needed (openDevice), runs the full collection reusing that session, analyses the
// record in `lang` and prints it: JSON with one line feed added, text and HTML as they are.
// The report is kept in the history unless `keep` is false; a history that cannot take it gives
// one warning on standard error after the report. A run cut short (the phone unplugged, the
// multiplexer gone) prints no report, keeps nothing and fails with the sentence that says so.
Result<void> cli(std::string_view lang, std::string_view udid, ReportRequest request, const Io& io,
                 const Wait& wait = stoppableWait, bool keep = true);

// One run's record and its report.
struct Inspected {
  inspect::RawData raw;
  inspect::Report report;
};

// The full collection over an opened device, reusing its session first and opening the same
// device again after that, analysed in `lang` at the time the record was finished. A run cut
// short is no error here: its record says so, and each caller decides what that costs.
Result<Inspected> inspectOpened(std::string_view lang, OpenedDevice opened,
                                const usbmux::Settings& mux,
                                const std::function<void(inspect::Step)>& progress);

// The report as the report command prints it, signed by request.signer, less the ending that
// reportEnding gives.
Result<std::string> reportDocument(const inspect::Report& report, ReportRequest request);
// JSON ends with one line feed; the text report and the HTML page are printed with nothing added.
std::string_view reportEnding(ReportForm form);

}  // namespace velkaro::cli
