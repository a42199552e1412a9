#include "gui/controller/device_runs.h"

#include "attest/signed_report.h"
#include "device/basic.h"
#include "device/open.h"
#include "device/open_trusted.h"
#include "gui/controller/history_work.h"
#include "inspect/analysis/analyze.h"
#include "inspect/collect/collect.h"
#include "inspect/collect/opener.h"
#include "lockdown/errors.h"
#include "lockdown/pairing.h"

namespace velkaro::gui {
namespace {

inspect::Opener reopen(const usbmux::Settings& mux, const usbmux::Device& dev) {
  return [mux, dev] { return device::Open(mux, dev.DeviceID, dev.UDID, dev.ConnectionType); };
}

void postFailure(const Post& post, const std::shared_ptr<devState>& d, Error err) {
  post([d, err] {
    d->phase = phaseFailed;
    d->err = err;
  });
}

}  // namespace

// The connection work of one run: basic values, a session (pairing first when needed), the
// first information.
void connectPhone(std::stop_token ctx, Post post, std::shared_ptr<devState> d,
                  const usbmux::Settings& mux, usbmux::Device dev, Wait wait,
                  std::chrono::milliseconds pairingRetry, const history::Env& historyEnv) {
  if (auto basic = device::ReadBasic(mux, dev.DeviceID, dev.UDID, dev.ConnectionType))
    post([d, b = *basic] { d->basic = b; });

  device::PairingWatch watch{
      .started =
          [&post, d] {
            post([d] {
              d->phase = phasePairing;
              d->step = errorStep(Error(lockdown::ErrPairingPending));
            });
          },
      .waiting = [&post, d](const Error& err) { post([d, err] { d->step = errorStep(err); }); },
      .wait = wait,
      .retry = pairingRetry,
      .stop = ctx,
  };
  auto opened = device::OpenTrusted(mux, dev, watch);
  if (!opened) {
    // A cancelled run posts nothing: its device was unplugged or its run replaced.
    if (is(opened.error(), device::ErrPairingCancelled)) return;
    return postFailure(post, d, opened.error());
  }
  std::unique_ptr<lockdown::Client> client = std::move(*opened);

  post([d] {
    d->phase = phaseConnecting;
    d->step = stepOf("stepDeviceInfo");
  });
  auto info = inspect::CollectInfo(inspect::Reuse(std::move(client), reopen(mux, dev)));
  if (!info) return postFailure(post, d, info.error());
  auto record = std::make_shared<const inspect::RawData>(std::move(*info));
  post([d, record, now = std::chrono::system_clock::now()] {
    d->info = record;
    d->infoTime = now;
    d->overview.reset();
    d->phase = phaseOverview;
  });
  // The overview's "last inspected" line. A history that cannot be read shows no line here; an
  // inspection says why it was not kept.
  if (auto last = lastInspection(historyEnv, {.udid = dev.UDID}, ctx); last && *last)
    post([d, l = std::move(**last)] { d->lastStored = l; });
}

// An inspection that stopped before its end keeps nothing; an earlier report of the phone stays
// on its page, below the note that says so.
void markCut(devState& d, Cut how) {
  d.cut = how;
  d.phase = d.raw ? phaseReport : phaseFailed;
  d.err.reset();
}

// The inspection work of one run; it runs to its end even when cancelled, posting and storing
// nothing then. The report is shown first and then stored: the history never holds a report back.
// `closing` ends the history's work when the window closes.
void inspectPhone(std::stop_token token, Post post, std::shared_ptr<devState> d,
                  const usbmux::Settings& mux, usbmux::Device dev, std::string lang,
                  history::Env historyEnv, std::optional<attest::Station> signer,
                  std::stop_token closing) {
  auto opened = device::Open(mux, dev.DeviceID, dev.UDID, dev.ConnectionType);
  if (!opened) return postFailure(post, d, opened.error());
  auto progress = [&post, d](inspect::Step step) {
    post([d, step] { d->step = stageStep(step); });
  };
  auto raw = inspect::Collect(inspect::Reuse(std::move(*opened), reopen(mux, dev)), progress);
  if (!raw) return postFailure(post, d, raw.error());
  // The phone went away before the last stage: an unplug the detach notice has not told yet, or a
  // multiplexer that stopped answering. Its record would read as a finished inspection.
  if (raw->CutShort) return post([d] { markCut(*d, Cut::ConnectionLost); });
  // Cancelled (unplugged, the window closing): nobody sees this report, so the history does not
  // keep it either.
  if (token.stop_requested()) return;
  auto record = std::make_shared<const inspect::RawData>(std::move(*raw));
  const auto now = std::chrono::system_clock::now();
  // Made here rather than on the UI thread, since it is the report the history keeps.
  auto report = std::make_shared<const inspect::Report>(inspect::Analyze(*record, now, lang));
  post([d, record, report, now] {
    // A stored inspection the user inspected again from goes with the new report's arrival, not
    // at the click: the page the click came from is not remade under it.
    d->storedRow.reset();
    d->storedReport.reset();
    d->storedViews.clear();
    d->storedDocument.reset();
    d->raw = record;
    d->time = now;
    d->report = report;
    if (!report->Summary.DeviceName.empty()) d->basic.DeviceName = report->Summary.DeviceName;
    d->overview.reset();
    d->phase = phaseReport;
  });
  if (!historyEnv || token.stop_requested()) return;
  // The row keeps the JSON's signature, so that the inspection exported later is signed as made.
  std::string signedJSON;
  if (signer)
    if (auto made = attest::signedReport(*report, attest::Form::JSON, false, *signer))
      signedJSON = std::move(*made);
  auto kept = keepInspection(historyEnv, *record, *report, signedJSON, closing);
  if (!kept) return post([d, err = kept.error()] { d->historyError = err; });
  if (!*kept) return;
  post([d, k = std::move(**kept)] {
    d->lastStored = k.stored;
    d->previous = k.previous;
    d->changes = k.changes;
  });
}

void closeStored(devState& d) {
  d.storedRow.reset();
  d.storedReport.reset();
  d.storedViews.clear();
  d.storedDocument.reset();
}

// Forgets what the window shows of the history for one phone.
void forgetHistory(devState& d) {
  closeStored(d);
  d.lastStored.reset();
  d.previous.reset();
  d.changes.clear();
}

}  // namespace velkaro::gui
