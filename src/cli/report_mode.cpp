#include "cli/report_mode.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "attest/signed_report.h"
#include "base/quote.h"
#include "cli/history_keep.h"
#include "cli/station_mode.h"
#include "device/open.h"
#include "inspect/analysis/analyze.h"
#include "inspect/collect/collect.h"
#include "inspect/html/report_html.h"
#include "inspect/report/report_json.h"
#include "inspect/report/report_text.h"
#include "locales/messages.h"
#include "usbmux/conn.h"

namespace velkaro::cli {
namespace {

void write(std::FILE* f, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), f);
  std::fflush(f);
}

attest::Form signedForm(ReportForm form) {
  switch (form) {
    case ReportForm::JSON:
      return attest::Form::JSON;
    case ReportForm::HTML:
      return attest::Form::HTML;
    case ReportForm::Text:
      break;
  }
  return attest::Form::Text;
}

}  // namespace

Result<Inspected> inspectOpened(std::string_view lang, OpenedDevice opened,
                                const usbmux::Settings& mux,
                                const std::function<void(inspect::Step)>& progress) {
  // Later connections go to the same device over the same way it was found.
  const usbmux::Device dev = opened.device;
  inspect::Opener open = inspect::Reuse(std::move(opened.client), [dev, mux] {
    return device::Open(mux, dev.DeviceID, dev.UDID, dev.ConnectionType);
  });
  VK_ASSIGN_OR_RETURN(inspect::RawData raw, inspect::Collect(open, progress));
  inspect::Report report = inspect::Analyze(raw, std::chrono::system_clock::now(), lang);
  return Inspected{std::move(raw), std::move(report)};
}

Result<std::string> reportDocument(const inspect::Report& report, ReportRequest request) {
  if (request.signer)
    return attest::signedReport(report, signedForm(request.form), request.mask, *request.signer);
  switch (request.form) {
    case ReportForm::JSON:
      return inspect::JSON(report);
    case ReportForm::HTML:
      return inspect::HTML(report, request.mask);
    case ReportForm::Text:
      break;
  }
  return inspect::Text(report, request.mask);
}

std::string_view reportEnding(ReportForm form) { return form == ReportForm::JSON ? "\n" : ""; }

Result<void> cli(std::string_view lang, std::string_view udid, ReportRequest request, const Io& io,
                 const Wait& wait, bool keep) {
  VK_ASSIGN_OR_RETURN(OpenedDevice opened, openDevice(lang, udid, io, wait));
  const std::string language(lang);
  auto progress = [&](inspect::Step step) {
    write(io.err, "· " + plainText(inspect::StepText(step, language)) + "\n");
  };
  const usbmux::Device dev = opened.device;
  VK_ASSIGN_OR_RETURN(Inspected inspected,
                      inspectOpened(lang, std::move(opened), io.mux, progress));
  const inspect::Report& report = inspected.report;
  // A stage that failed is a line of the report, so a phone pulled out mid-run leaves a report
  // that reads as finished; the record and the multiplexer's list tell it was cut short.
  auto listed = usbmux::ListDevices(io.mux);
  const bool attached = listed && std::ranges::find(*listed, dev) != listed->end();
  if (inspected.raw.CutShort || !attached) {
    const std::string name =
        report.Summary.DeviceName.empty() ? dev.UDID : plainText(report.Summary.DeviceName);
    const auto m = locales::In(lang);
    return fail(listed && !attached ? m.InspectionUnplugged(name) : m.InspectionCutShort(name));
  }
  const std::optional<attest::Station> station = signingStation(lang, io);
  request.signer = station ? &*station : nullptr;
  VK_ASSIGN_OR_RETURN(std::string doc, reportDocument(report, request));
  // Written in two parts: the document may be hundreds of megabytes, not to be copied again.
  write(io.out, doc);
  write(io.out, reportEnding(request.form));
  if (keep)
    if (auto warning = keepInHistory(inspected.raw, report, lang, io, request.signer))
      write(io.err, *warning + "\n");
  return {};
}

}  // namespace velkaro::cli
