#include "gui/controller/app.h"

#include <QMetaObject>
#include <QThread>
#include <algorithm>

#include "attest/signed_report.h"
#include "attest/station_folder.h"
#include "attest/verify_file.h"
#include "base/file_name.h"
#include "device/basic.h"
#include "device/open.h"
#include "device/open_trusted.h"
#include "gui/controller/history_work.h"
#include "gui/export/export_file.h"
#include "inspect/analysis/analyze.h"
#include "inspect/collect/collect.h"
#include "inspect/collect/opener.h"
#include "inspect/report/report_text.h"
#include "locales/locales.h"
#include "lockdown/errors.h"
#include "lockdown/pairing.h"
#include "usbmux/listen.h"

namespace velkaro::gui {
namespace {

std::atomic_flag exportLock = ATOMIC_FLAG_INIT;

// The one way background work reaches the UI thread. `target` lives on the UI thread for the
// whole process, so a task that outlives the controller can still post; what it posts then
// finds the controller gone and does nothing.
Post makePoster(QObject* target, std::weak_ptr<App*> alive) {
  return [target, alive](Task f) {
    QMetaObject::invokeMethod(
        target,
        [alive, f = std::move(f)] {
          auto app = alive.lock();
          if (!app) return;
          f();
          (*app)->announceEverything();
        },
        Qt::QueuedConnection);
  };
}

// Whether a multiplexer connection is the one with `deviceID`.
auto hasID(std::int64_t deviceID) {
  return [deviceID](const usbmux::Device& l) { return l.DeviceID == deviceID; };
}

// The cable connection when there is one, else the first listed.
usbmux::Device preferredLink(const std::vector<usbmux::Device>& links) {
  for (const auto& l : links)
    if (l.ConnectionType == "USB") return l;
  return links.front();
}

QObject* uiTarget() {
  // Never deleted: tasks still running at exit may post to it.
  static QObject* target = new QObject;
  return target;
}

inspect::Opener reopen(const usbmux::Settings& mux, const usbmux::Device& dev) {
  return [mux, dev] { return device::Open(mux, dev.DeviceID, dev.UDID, dev.ConnectionType); };
}

void postFailure(const Post& post, const std::shared_ptr<devState>& d, Error err) {
  post([d, err] {
    d->phase = phaseFailed;
    d->err = err;
  });
}

// The connection work of one run: basic values, a session (pairing first when needed), the
// first information.
void connect(std::stop_token ctx, Post post, std::shared_ptr<devState> d,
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
void inspect(std::stop_token token, Post post, std::shared_ptr<devState> d,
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

}  // namespace

std::string warrantyPage() { return VELKARO_WARRANTY_URL; }

bool tryTakeExportLock() { return !exportLock.test_and_set(std::memory_order_acquire); }
void releaseExportLock() { exportLock.clear(std::memory_order_release); }

App::App(std::string language, Environment environment, QObject* parent)
    : QObject(parent),
      lang(std::move(language)),
      env(std::move(environment)),
      alive(std::make_shared<App*>(this)) {
  keepHistory = env.keepHistory;
  place = historyKind(env.history);
  uiTarget();
}

App::~App() {
  alive.reset();
  lifetime.request_stop();
  for (auto& d : list)
    if (d->cancel) d->cancel->request_stop();
  if (watcher.joinable()) watcher.join();
  for (auto& [id, t] : tasks) {
    if (!t.joinable()) continue;
    if (detachOnExit)
      t.detach();
    else
      t.join();
  }
}

void App::post(Task f) { makePoster(uiTarget(), alive)(std::move(f)); }

void App::spawn(std::function<void(std::stop_token)> body) {
  std::uint64_t id = nextTask++;
  std::weak_ptr<App*> owner = alive;
  // Ends the task's thread from the UI thread once the task is over, so that finished tasks do
  // not keep their stacks until the window closes; no change of state, so nothing is announced.
  auto reapLater = [owner, id] {
    QMetaObject::invokeMethod(
        uiTarget(),
        [owner, id] {
          if (auto app = owner.lock()) (*app)->reap(id);
        },
        Qt::QueuedConnection);
  };
  tasks.emplace(id, std::jthread([body = std::move(body), stop = lifetime.get_token(), reapLater] {
                  body(stop);
                  reapLater();
                }));
}

void App::reap(std::uint64_t id) {
  auto it = tasks.find(id);
  if (it == tasks.end()) return;
  it->second.join();
  tasks.erase(it);
}

void App::startWatching() {
  watcher = std::jthread([this, stop = lifetime.get_token()] { watch(stop); });
}

void App::watch(std::stop_token stop) {
  Post post = makePoster(uiTarget(), alive);
  App* self = this;
  while (!stop.stop_requested()) {
    auto stream = usbmux::Listen(env.mux, stop);
    if (!stream) {
      post([self, err = stream.error()] { self->muxError = err; });
      if (!env.wait(stop, env.muxRetry)) return;
      continue;
    }
    post([self] { self->muxError.reset(); });
    while (auto ev = (*stream)->receive()) {
      post([self, ev = *ev] {
        self->handle(ev.Attached, ev.Device.DeviceID, ev.Device.UDID, ev.Device.ConnectionType);
      });
    }
    post([self] { self->endStream(); });
    if (!env.wait(stop, env.relisten)) return;
  }
}

void App::endStream() {
  for (auto& d : list)
    if (d->cancel) d->cancel->request_stop();
  list.clear();
}

std::shared_ptr<devState> App::shown() const {
  for (const auto& d : list)
    if (d->dev.UDID == selectedUDID) return d;
  return list.empty() ? nullptr : list.front();
}

std::string App::takeToast() { return std::exchange(toast, std::string()); }

std::string App::windowTitle() const { return "Velkaro · " + locales::In(lang).AppTagline(); }

void App::handle(bool attached, std::int64_t deviceID, const std::string& udid,
                 const std::string& connectionType) {
  if (attached)
    attach(deviceID, udid, connectionType);
  else
    detach(deviceID);
}

void App::attach(std::int64_t deviceID, const std::string& udid,
                 const std::string& connectionType) {
  usbmux::Device link{deviceID, udid, connectionType};
  for (auto& d : list) {
    if (d->dev.UDID != udid) continue;
    if (std::none_of(d->links.begin(), d->links.end(), hasID(deviceID))) d->links.push_back(link);
    if (d->gone) {
      // Back while its report is still on screen: the report stays, the next inspection reads
      // the phone anew. Without a report there is nothing to keep: it connects as a new phone.
      d->gone = false;
      d->dev = preferredLink(d->links);
      if (!d->raw) start(d);
      return;
    }
    // One entry per phone: its cable connection wins over the network; its work and data stay.
    if (d->dev.ConnectionType != "USB" && connectionType == "USB") d->dev = link;
    return;
  }
  auto d = std::make_shared<devState>();
  d->dev = link;
  d->links = {link};
  list.push_back(d);
  if (selectedUDID.empty()) selectedUDID = udid;
  start(d);
}

void App::detach(std::int64_t deviceID) {
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& d) {
    return std::any_of(d->links.begin(), d->links.end(), hasID(deviceID));
  });
  if (it == list.end()) return;
  std::shared_ptr<devState> d = *it;
  std::erase_if(d->links, hasID(deviceID));
  if (!d->links.empty()) {
    // Still reachable over its other connection.
    if (d->dev.DeviceID == deviceID) d->dev = preferredLink(d->links);
    return;
  }
  if (d->cancel) d->cancel->request_stop();
  closeDialogOf(d->dev.UDID);
  if (d->phase == phaseInspecting || d->cut) {
    // Unplugged mid-inspection: its page says that nothing was kept, rather than the phone
    // vanishing from the list without a word.
    d->gone = true;
    markCut(*d, Cut::Unplugged);
    return;
  }
  if (d == shown() && d->raw) {
    // The user is reading its report: keep it readable and exportable until they move on.
    d->gone = true;
    if (d->phase != phaseOverview) d->phase = phaseReport;
    d->err.reset();
    return;
  }
  list.erase(it);
}

void App::select(const std::string& udid) {
  auto before = shown();
  selectedUDID = udid;
  if (before && before->dev.UDID == udid) return;
  dialog.reset();
  dialogOwner.clear();
  std::erase_if(list, [&](const auto& d) { return d->gone && d->dev.UDID != udid; });
  if (auto d = shown(); d && d->info) readLastInspected(d);
  announceEverything();
}

void App::readLastInspected(const std::shared_ptr<devState>& d) {
  if (!env.history) return;
  Post post = makePoster(uiTarget(), alive);
  // Another station may have stored or deleted this phone's inspections since they were read.
  spawn([post, d, phone = history::Filter{.udid = d->dev.UDID},
         historyEnv = env.history](std::stop_token closing) {
    auto last = lastInspection(historyEnv, phone, closing);
    if (!last) return;
    post([d, last = std::move(*last)] { d->lastStored = last; });
  });
}

void App::showOverview(const std::shared_ptr<devState>& d) {
  if (!d) return;
  const bool wasStored = d->storedReport != nullptr;
  closeStored(*d);
  if (d->phase == phaseReport)
    d->phase = phaseOverview;
  else if (!wasStored)
    return;
  readLastInspected(d);
  announceEverything();
}

void App::showLive(const std::shared_ptr<devState>& d) {
  if (!d || !d->storedReport) return;
  closeStored(*d);
  announceEverything();
}

void App::showReport(const std::shared_ptr<devState>& d) {
  if (!d || !d->raw || d->phase != phaseOverview) return;
  d->phase = phaseReport;
  announceEverything();
}

App::RunHandle App::run(const std::shared_ptr<devState>& d) {
  if (d->cancel) d->cancel->request_stop();
  std::stop_source source;
  d->cancel = source;
  std::stop_token token = source.get_token();
  Post base = makePoster(uiTarget(), alive);
  Post post = [token, base](Task f) {
    if (token.stop_requested()) return;
    base([token, f = std::move(f)] {
      if (!token.stop_requested()) f();
    });
  };
  return {token, post};
}

void App::start(const std::shared_ptr<devState>& d) {
  d->info.reset();
  d->overview.reset();
  d->raw.reset();
  d->report.reset();
  d->err.reset();
  d->cut.reset();
  forgetHistory(*d);
  d->historyError.reset();
  d->step = stepOf("stepConnecting");
  d->phase = phaseConnecting;
  auto [token, post] = run(d);
  spawn([token, post, d, mux = env.mux, dev = d->dev, wait = env.wait, retry = env.pairingRetry,
         historyEnv = env.history](std::stop_token) {
    gui::connect(token, post, d, mux, dev, wait, retry, historyEnv);
  });
}

void App::inspectDevice(const std::shared_ptr<devState>& d) {
  if (!d || d->gone) return;
  d->step = stepOf("stepInspecting");
  d->phase = phaseInspecting;
  d->err.reset();
  d->previous.reset();
  d->changes.clear();
  d->historyError.reset();
  d->cut.reset();
  auto [token, post] = run(d);
  std::optional<attest::Station> signer;
  if (keepHistory)
    if (const attest::Station* own = station()) signer = *own;
  spawn([token, post, d, mux = env.mux, dev = d->dev, lang = lang,
         historyEnv = keepHistory ? env.history : history::Env(),
         signer = std::move(signer)](std::stop_token closing) {
    gui::inspect(token, post, d, mux, dev, lang, historyEnv, signer, closing);
  });
  announceEverything();
}

void App::retry(const std::shared_ptr<devState>& d) {
  if (!d || d->gone) return;
  if (d->info) return inspectDevice(d);
  start(d);
  announceEverything();
}

void App::setLocale(const std::string& tag) {
  lang = tag;
  if (env.languageChanged) env.languageChanged(tag);
  announceEverything();
}

void App::setToast(std::string text) {
  toast = std::move(text);
  announceEverything();
}

bool App::dialogOpen(DetailDialog which) const {
  auto d = shown();
  return dialog == which && d && d->dev.UDID == dialogOwner;
}

void App::setDialogOpen(DetailDialog which, bool open) {
  if (open) {
    auto d = shown();
    if (!d || dialogOpen(which)) return;
    dialog = which;
    dialogOwner = d->dev.UDID;
  } else {
    if (dialog != which) return;
    dialog.reset();
    dialogOwner.clear();
  }
  announceEverything();
}

void App::closeDialogOf(const std::string& udid) {
  if (dialogOwner != udid) return;
  dialog.reset();
  dialogOwner.clear();
}

void App::checkWarranty(const std::string& serial, std::string_view language) {
  if (serial.empty()) return;
  if (env.setClipboard) (void)env.setClipboard(serial);
  // The serial number stays out of the address: the page asks for it itself.
  const bool opened = env.openUrl && env.openUrl(warrantyPage());
  auto m = locales::In(language);
  setToast(opened ? m.ToastWarrantySerialCopied() : m.ToastWarrantyPageUnopened(warrantyPage()));
}

void App::setHideIDs(bool hide) {
  if (hide == hideIdentifiers) return;
  hideIdentifiers = hide;
  announceEverything();
}

void App::setKeepHistory(bool keep) {
  if (keep == keepHistory) return;
  keepHistory = keep;
  if (env.keepHistoryChanged) env.keepHistoryChanged(keep);
  announceEverything();
}

history::Filter App::phoneFilter(const std::shared_ptr<devState>& d) {
  history::Filter filter{.udid = d->dev.UDID};
  if (auto ov = d->overviewIn(lang)) filter.serial = ov->Summary.Serial;
  return filter;
}

void App::openHistory() {
  auto d = shown();
  if (!d || dialogOpen(DetailDialog::History)) return;
  setDialogOpen(DetailDialog::History, true);
  storedList = HistoryList();
  storedList.loading = true;
  const std::uint64_t request = ++listRequest;
  readHistoryList(d, request);
}

void App::readHistoryList(const std::shared_ptr<devState>& d, std::uint64_t request) {
  Post post = makePoster(uiTarget(), alive);
  App* self = this;
  spawn([self, post, request, d, filter = phoneFilter(d),
         historyEnv = env.history](std::stop_token closing) {
    auto rows = listInspections(historyEnv, filter, closing);
    post([self, request, d, rows = std::move(rows)]() mutable {
      if (request != self->listRequest) return;
      self->storedList.loading = false;
      if (!rows) {
        self->storedList.err = rows.error();
        return;
      }
      // The list is the history as it is now, also for the overview's "last inspected" line:
      // another station may have stored or deleted since the overview read it.
      if (rows->empty())
        d->lastStored.reset();
      else
        d->lastStored = rows->front().row;
      self->storedList.rows = std::move(*rows);
    });
  });
}

void App::openStored(std::int64_t id) {
  auto d = shown();
  if (!d || !dialogOpen(DetailDialog::History)) return;
  const std::uint64_t request = listRequest;
  Post post = makePoster(uiTarget(), alive);
  App* self = this;
  spawn([self, post, request, d, id, historyEnv = env.history](std::stop_token closing) {
    auto stored = storedInspection(historyEnv, id, closing);
    post([self, request, d, stored = std::move(stored)]() mutable {
      // The list was closed, or opened again for this or another phone, meanwhile: the choice
      // made in it no longer stands.
      if (request != self->listRequest || !self->dialogOpen(DetailDialog::History) ||
          self->shown() != d)
        return;
      if (!stored && is(stored.error(), ErrDeleted)) {
        // Another station deleted it: say so and show the list as the history now holds it.
        self->storedList = HistoryList{.loading = true, .deleted = true, .err = {}, .rows = {}};
        self->readHistoryList(d, ++self->listRequest);
        return;
      }
      if (!stored) {
        self->storedList.err = stored.error();
        return;
      }
      d->storedRow = std::move(stored->row);
      d->storedReport = std::move(stored->report);
      d->storedViews = std::move(stored->views);
      d->storedDocument = std::move(stored->document);
      self->dialog.reset();
      self->dialogOwner.clear();
    });
  });
}

void App::clearHistory(const std::string& udid) {
  history::Filter filter{.udid = udid};
  for (auto& d : list)
    if (!udid.empty() && d->dev.UDID == udid) filter = phoneFilter(d);
  Post post = makePoster(uiTarget(), alive);
  App* self = this;
  spawn([self, post, filter, historyEnv = env.history](std::stop_token closing) {
    auto cleared = clearInspections(historyEnv, filter, closing);
    post([self, filter, cleared] {
      const auto m = locales::In(self->lang);
      if (!cleared) {
        self->toast = m.HistoryClearFailed(cleared.error().text());
        return;
      }
      self->toast = m.HistoryCleared(*cleared);
      for (auto& d : self->list)
        if (!filter.any() || d->dev.UDID == filter.udid) forgetHistory(*d);
    });
  });
}

void App::copyReport(const inspect::Report& r) {
  auto m = locales::In(r.Lang);
  auto copied =
      env.setClipboard ? env.setClipboard(inspect::Text(r)) : Result<void>(fail("no clipboard"));
  setToast(copied ? m.ToastCopied() : m.ToastCopyFailed(copied.error().text()));
}

const attest::Station* App::station() {
  if (!stationOpened && env.history) {
    stationOpened = true;
    if (auto folder = attest::stationFolder(env.history))
      if (auto opened = attest::openStation(*folder)) stationKey = std::move(*opened);
  }
  return stationKey ? &*stationKey : nullptr;
}

void App::exportReport(std::shared_ptr<const inspect::Report> r,
                       std::shared_ptr<const StoredDocument> stored) {
  if (!r || !env.saveDialog) return;
  if (!tryTakeExportLock()) return;
  auto m = locales::In(r->Lang);
  SaveRequest request{m.ExportTitle(),
                      proposedFileName(*r, hideIdentifiers),
                      m.ExportFilterText(),
                      m.ExportFilterJSON(),
                      m.ExportFilterHTML(),
                      m.ExportFilterPDF(),
                      r->Lang};
  Post post = makePoster(uiTarget(), alive);
  App* self = this;
  // Masked as the page is when the user clicked, whatever the switch says by the time it is saved.
  const bool hide = hideIdentifiers;
  // Signed as the command line signs; a station whose key cannot be read or made exports
  // unsigned rather than not at all.
  std::optional<attest::Station> signer;
  if (const attest::Station* own = station()) signer = *own;
  env.saveDialog(request, [self, post, r, hide, signer, stored](std::string path) {
    if (path.empty()) return releaseExportLock();
    self->spawn([self, post, r, path, hide, signer, stored](std::stop_token) {
      auto m = locales::In(r->Lang);
      Result<void> written = writeExport(*r, path, hide, signer ? &*signer : nullptr, stored.get());
      std::string toast = !written ? m.ToastExportFailed(written.error().text())
                          : hide && exportForm(path) == ExportForm::JSON
                              ? m.ToastExportedUnmasked(path)
                              : m.ToastExported(path);
      releaseExportLock();
      post([self, toast] { self->toast = toast; });
    });
  });
}

namespace {

// Whether the key is this station's own or one it was told to trust.
bool trustedHere(const history::Env& env, const std::string& fingerprint) {
  if (!env) return false;
  auto folder = attest::stationFolder(env);
  return folder && attest::trusted(*folder, fingerprint);
}

}  // namespace

void App::verifyReportFile() {
  if (!env.saveDialog) return;
  const auto m = locales::In(lang);
  SaveRequest request{.title = m.VerifyOpenTitle(),
                      .proposedName = {},
                      .textFilter = m.ExportFilterText(),
                      .jsonFilter = m.ExportFilterJSON(),
                      .htmlFilter = m.ExportFilterHTML(),
                      .pdfFilter = {},
                      .lang = lang,
                      .opening = true};
  Post post = makePoster(uiTarget(), alive);
  App* self = this;
  env.saveDialog(request, [self, post, historyEnv = env.history](std::string path) {
    if (path.empty()) return;
    const std::uint64_t request = ++self->checkRequest;
    self->checking = true;
    self->announceEverything();
    self->spawn([self, post, path, request, historyEnv](std::stop_token) {
      CheckedReport c{.name = utf8Name(pathFromUtf8(path).filename()),
                      .verification = {},
                      .trusted = false,
                      .unreadable = std::nullopt};
      if (auto v = attest::verifyFile(pathFromUtf8(path))) {
        c.verification = std::move(*v);
        c.trusted = c.verification.finding == attest::Finding::Authentic &&
                    trustedHere(historyEnv, c.verification.fingerprint);
      } else {
        c.unreadable = v.error().text();
      }
      post([self, request, c = std::move(c)]() mutable {
        if (request != self->checkRequest) return;
        self->checking = false;
        self->checked = std::move(c);
      });
    });
  });
}

void App::verifyReportCode(const std::string& text) {
  ++checkRequest;
  checking = false;
  CheckedReport c{.name = {},
                  .verification = attest::verifyCode(text),
                  .trusted = false,
                  .unreadable = std::nullopt};
  c.trusted = c.verification.finding == attest::Finding::Authentic &&
              trustedHere(env.history, c.verification.fingerprint);
  checked = std::move(c);
  announceEverything();
}

void App::forgetCheckedReport() {
  ++checkRequest;
  checking = false;
  checked.reset();
  announceEverything();
}

void App::announceEverything() {
  emit changed();
  emit devicesChanged();
  emit shownChanged();
  for (const auto& d : list) emit deviceChanged(QString::fromStdString(d->dev.UDID));
  emit dialogChanged();
  emit languageChanged();
  emit historyListChanged();
  emit optionsChanged();
  emit toastChanged();
  emit muxErrorChanged();
  emit verifyChanged();
}

}  // namespace velkaro::gui
