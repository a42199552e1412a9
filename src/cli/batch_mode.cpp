#include "cli/batch_mode.h"

#include <algorithm>
#include <thread>
#include <vector>

#include "base/file_name.h"
#include "cli/batch_devices.h"
#include "cli/batch_progress.h"
#include "cli/batch_summary.h"
#include "cli/history_keep.h"
#include "cli/report_folder.h"
#include "cli/report_mode.h"
#include "cli/station_mode.h"
#include "device/basic.h"
#include "inspect/record/error_text.h"
#include "inspect/reference/models.h"
#include "inspect/report/mask.h"
#include "locales/messages.h"
#include "usbmux/conn.h"

namespace velkaro::cli {
namespace {

struct Format {
  ReportRequest request;
  const char* extension;
};

// What every worker shares; each worker writes only its own phone's outcome.
struct Batch {
  std::string lang;
  std::vector<Format> formats{};
  std::vector<std::string> extensions{};
  const usbmux::Settings& mux;
  const Wait& wait;
  ReportFolder& folder;
  BatchProgress& progress;
  bool keep;
  bool mask;  // identifiers in names, progress and summary masked as in the reports
  const Io& io;
  const attest::Station* signer = nullptr;

  std::string shown(inspect::IdKind kind, std::string_view id) const {
    return mask ? inspect::maskedForm(kind, id) : std::string(id);
  }
};

class PhoneRun {
 public:
  PhoneRun(const Batch& b, std::size_t i, const usbmux::Device& d)
      : batch(b), index(i), dev(d), m(locales::In(b.lang)) {
    line = {b.shown(inspect::IdKind::Udid, dev.UDID), "", m.StepConnecting()};
  }

  PhoneOutcome run() {
    readBasic();
    auto opened = openListed(
        batch.lang, dev, batch.mux, [this](const std::string& text) { show(text); }, batch.wait);
    if (!opened) return failed(inspect::ErrorText(batch.lang, opened.error()));
    auto inspected =
        inspectOpened(batch.lang, std::move(*opened), batch.mux,
                      [this](inspect::Step step) { show(inspect::StepText(step, batch.lang)); });
    if (!inspected) return failed(inspect::ErrorText(batch.lang, inspected.error()));
    if (inspected->raw.CutShort) return failed(m.BatchDisconnected());
    const inspect::Report& report = inspected->report;
    // Stages that failed become lines of the report, so a phone pulled out mid-run would leave
    // a report that looks complete enough; the multiplexer's list tells it was disturbed.
    if (auto attached = stillAttached(); !attached)
      return failed(inspect::ErrorText(batch.lang, attached.error()));
    else if (!*attached)
      return failed(m.BatchDisconnected());
    describe(report);
    if (auto written = writeFiles(report); !written) return failed(written.error().text());
    if (batch.keep)
      outcome.historyWarning =
          keepInHistory(inspected->raw, report, batch.lang, batch.io, batch.signer);
    show(outcome.verdict);
    return std::move(outcome);
  }

 private:
  // Name and model without pairing, so that even a phone that never trusts us is recognisable.
  void readBasic() {
    auto basic = device::ReadBasic(batch.mux, dev.DeviceID, dev.UDID, dev.ConnectionType);
    if (basic && !basic->DeviceName.empty()) line.name = basic->DeviceName;
    if (basic) {
      const auto model = inspect::LookupModel(basic->ProductType, batch.lang);
      line.model = model ? model->Name : basic->ProductType;
    }
    outcome.name = line.name;
    outcome.model = line.model;
    batch.progress.show(index, line);
  }

  Result<bool> stillAttached() const {
    VK_ASSIGN_OR_RETURN(auto listed, usbmux::ListDevices(batch.mux));
    return std::ranges::find(listed, dev) != listed.end();
  }

  void describe(const inspect::Report& report) {
    const inspect::Summary& s = report.Summary;
    if (!s.DeviceName.empty()) outcome.name = line.name = s.DeviceName;
    if (!s.Marketing.empty()) outcome.model = line.model = s.Marketing;
    outcome.capacity = s.Capacity;
    outcome.serial = batch.shown(inspect::IdKind::Serial, s.Serial);
    outcome.verdict = report.Verdict().Text;
    // Worded as the text report's list of main issues words each one.
    if (const auto issues = report.Issues(); !issues.empty()) {
      const inspect::Check& c = issues.front();
      outcome.firstIssue =
          inspect::present(c.Value.empty() ? c.Title : c.Title + " " + c.Value, batch.mask);
    }
  }

  Result<void> writeFiles(const inspect::Report& report) {
    const std::string id =
        outcome.serial.empty() ? batch.shown(inspect::IdKind::Udid, dev.UDID) : outcome.serial;
    auto claimed = batch.folder.claim(reportStem(id, report.Time), batch.extensions);
    if (!claimed)
      return fail(m.BatchWriteFailed(reportStem(id, report.Time), claimed.error().text()));
    const std::string stem = std::move(*claimed);
    for (const Format& f : batch.formats) {
      const std::string name = stem + f.extension;
      auto doc = reportDocument(report, f.request);
      if (!doc) {
        batch.folder.releaseUnwritten(stem, batch.extensions);
        return fail(m.BatchWriteFailed(name, inspect::ErrorText(batch.lang, doc.error())));
      }
      doc->append(reportEnding(f.request.form));
      auto path = batch.folder.write(name, *doc);
      if (!path) {
        batch.folder.releaseUnwritten(stem, batch.extensions);
        return fail(m.BatchWriteFailed(name, path.error().text()));
      }
      outcome.files.push_back(path->string());
    }
    return {};
  }

  PhoneOutcome failed(std::string sentence) {
    show(m.CliError(sentence));
    outcome.error = std::move(sentence);
    return std::move(outcome);
  }

  void show(std::string state) {
    line.state = std::move(state);
    batch.progress.show(index, line);
  }

  const Batch& batch;
  std::size_t index;
  usbmux::Device dev;
  locales::Messages m;
  PhoneLine line;
  PhoneOutcome outcome;
};

}  // namespace

Result<bool> inspectAll(std::string_view lang, const BatchRequest& request, const Io& io,
                        const Wait& wait) {
  const auto m = locales::In(lang);
  auto folder = ReportFolder::open(request.folder);
  if (!folder) return fail(m.CliFolderUnusable(utf8Name(request.folder), folder.error().text()));
  VK_ASSIGN_OR_RETURN(auto listed, usbmux::ListDevices(io.mux));
  const std::vector<usbmux::Device> phones = onePerPhone(listed);
  if (phones.empty()) return fail(m.ErrorNoDevice());

  // One key for the run, opened before the live block starts (so a warning cannot break it):
  // every report of the run is signed alike.
  const std::optional<attest::Station> station = signingStation(lang, io);
  std::vector<PhoneLine> first;
  for (const usbmux::Device& d : phones)
    first.push_back({request.mask ? inspect::maskedForm(inspect::IdKind::Udid, d.UDID) : d.UDID, "",
                     m.StepConnecting()});
  const auto progress = makeProgress(io.err, lang, std::move(first));

  Batch batch{.lang = std::string(lang),
              .mux = io.mux,
              .wait = wait,
              .folder = *folder,
              .progress = *progress,
              .keep = request.keep,
              .mask = request.mask,
              .io = io,
              .signer = station ? &*station : nullptr};
  if (request.text) batch.formats.push_back({{ReportForm::Text, request.mask}, ".txt"});
  if (request.json) batch.formats.push_back({{ReportForm::JSON, false}, ".json"});
  if (request.html) batch.formats.push_back({{ReportForm::HTML, request.mask}, ".html"});
  for (const Format& f : batch.formats) batch.extensions.push_back(f.extension);
  for (Format& f : batch.formats) f.request.signer = station ? &*station : nullptr;

  std::vector<PhoneOutcome> outcomes(phones.size());
  {
    std::vector<std::jthread> workers;
    for (std::size_t i = 0; i < phones.size(); ++i)
      workers.emplace_back([&, i] { outcomes[i] = PhoneRun(batch, i, phones[i]).run(); });
  }  // every worker has ended here: each phone ends by its own deadlines at the latest

  const std::string summary = batchSummary(lang, outcomes);
  std::fwrite(summary.data(), 1, summary.size(), io.out);
  std::fflush(io.out);
  // One warning for the run, not one per phone: the same store failed them all.
  for (const PhoneOutcome& o : outcomes)
    if (o.historyWarning) {
      std::fputs((*o.historyWarning + "\n").c_str(), io.err);
      std::fflush(io.err);
      break;
    }
  return std::ranges::none_of(outcomes, [](const PhoneOutcome& o) { return o.error.has_value(); });
}

}  // namespace velkaro::cli
