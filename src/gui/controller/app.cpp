#include "gui/controller/app.h"

#include <QMetaObject>
#include <algorithm>

#include "attest/station_folder.h"
#include "gui/controller/device_runs.h"
#include "gui/controller/history_work.h"
#include "locales/locales.h"
#include "usbmux/listen.h"

namespace velkaro::gui {
namespace {

// The one way background work reaches the UI thread. `target` lives on the UI thread for the
// whole process, so a task that outlives the controller can still post; what it posts then
// finds the controller gone and does nothing. The task says what it touched; the controller then
// announces it.
Post makePoster(QObject* target, std::weak_ptr<App*> alive) {
  return [target, alive](Task f) {
    QMetaObject::invokeMethod(
        target,
        [alive, f = std::move(f)] {
          auto app = alive.lock();
          if (!app) return;
          f();
          (*app)->settle();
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

}  // namespace

std::string warrantyPage() { return VELKARO_WARRANTY_URL; }

App::App(std::string language, Environment environment, QObject* parent)
    : QObject(parent),
      lang(std::move(language)),
      env(std::move(environment)),
      alive(std::make_shared<App*>(this)) {
  keepHistory = env.keepHistory;
  place = historyKind(env.history);
  uiTarget();
  // Now rather than at the first export: the settings show the station's name and fingerprint.
  (void)station();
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

void App::post(Task f) {
  App* self = this;
  makePoster(uiTarget(), alive)([self, f = std::move(f)] {
    f();
    self->touchEverything();
  });
}

Post App::poster() { return makePoster(uiTarget(), alive); }

Post App::posterFor(const std::shared_ptr<devState>& d) {
  Post base = poster();
  App* self = this;
  return [base, self, d](Task f) {
    base([self, d, f = std::move(f)] {
      f();
      self->touch(*d);
    });
  };
}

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
  Post post = poster();
  App* self = this;
  while (!stop.stop_requested()) {
    auto stream = usbmux::Listen(env.mux, stop);
    if (!stream) {
      post([self, err = stream.error()] {
        self->muxError = err;
        self->touch(MuxState);
      });
      if (!env.wait(stop, env.muxRetry)) return;
      continue;
    }
    post([self] {
      if (self->muxError) self->touch(MuxState);
      self->muxError.reset();
    });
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
    touch(*d);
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
  touch(*d);
  if (selectedUDID.empty()) selectedUDID = udid;
  start(d);
}

void App::detach(std::int64_t deviceID) {
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& d) {
    return std::any_of(d->links.begin(), d->links.end(), hasID(deviceID));
  });
  if (it == list.end()) return;
  std::shared_ptr<devState> d = *it;
  touch(*d);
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
  touch(Dialog);
  std::erase_if(list, [&](const auto& d) { return d->gone && d->dev.UDID != udid; });
  if (auto d = shown(); d && d->info) readLastInspected(d);
  settle();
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
  touch(*d);
  settle();
}

void App::showLive(const std::shared_ptr<devState>& d) {
  if (!d || !d->storedReport) return;
  closeStored(*d);
  touch(*d);
  settle();
}

void App::showReport(const std::shared_ptr<devState>& d) {
  if (!d || !d->raw || d->phase != phaseOverview) return;
  d->phase = phaseReport;
  touch(*d);
  settle();
}

App::RunHandle App::run(const std::shared_ptr<devState>& d) {
  if (d->cancel) d->cancel->request_stop();
  std::stop_source source;
  d->cancel = source;
  std::stop_token token = source.get_token();
  Post base = posterFor(d);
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
  touch(*d);
  auto [token, post] = run(d);
  spawn([token, post, d, mux = env.mux, dev = d->dev, wait = env.wait, retry = env.pairingRetry,
         historyEnv = env.history](std::stop_token) {
    connectPhone(token, post, d, mux, dev, wait, retry, historyEnv);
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
  touch(*d);
  auto [token, post] = run(d);
  std::optional<attest::Station> signer;
  if (keepHistory)
    if (const attest::Station* own = station()) signer = *own;
  spawn([token, post, d, mux = env.mux, dev = d->dev, lang = lang,
         historyEnv = keepHistory ? env.history : history::Env(),
         signer = std::move(signer)](std::stop_token closing) {
    inspectPhone(token, post, d, mux, dev, lang, historyEnv, signer, closing);
  });
  settle();
}

void App::retry(const std::shared_ptr<devState>& d) {
  if (!d || d->gone) return;
  if (d->info) return inspectDevice(d);
  start(d);
  settle();
}

void App::setLocale(const std::string& tag) {
  lang = tag;
  if (env.languageChanged) env.languageChanged(tag);
  touch(Language);
  settle();
}

void App::setToast(std::string text) {
  toast = std::move(text);
  touch(Toast);
  settle();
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
  touch(Dialog);
  settle();
}

void App::closeDialogOf(const std::string& udid) {
  if (dialogOwner != udid) return;
  dialog.reset();
  dialogOwner.clear();
  touch(Dialog);
}

void App::checkWarranty(const std::string& serial, std::string_view language) {
  if (serial.empty()) return;
  const bool copied = env.setClipboard && env.setClipboard(serial);
  // The serial number stays out of the address: the page asks for it itself.
  const bool opened = env.openUrl && env.openUrl(warrantyPage());
  auto m = locales::In(language);
  if (copied)
    setToast(opened ? m.ToastWarrantySerialCopied() : m.ToastWarrantyPageUnopened(warrantyPage()));
  else
    setToast(opened ? m.ToastWarrantySerialUncopied() : m.ToastWarrantyNothingDone(warrantyPage()));
}

void App::setHideIDs(bool hide) {
  if (hide == hideIdentifiers) return;
  hideIdentifiers = hide;
  touch(Options);
  settle();
}

void App::setKeepHistory(bool keep) {
  if (keep == keepHistory) return;
  keepHistory = keep;
  if (env.keepHistoryChanged) env.keepHistoryChanged(keep);
  touch(Options);
  settle();
}

void App::touchEverything() {
  touch(AllKinds);
  for (const auto& d : list) touch(*d);
}

void App::announceEverything() {
  touchEverything();
  settle();
}

bool App::freshen(devState& d, bool shownDevice) {
  // A report is analysed again only for the shown phone; another's is made in the new language
  // when it is shown.
  bool made = d.refreshOverview(lang);
  if (shownDevice) made = d.refreshReport(lang) || made;
  return made;
}

void App::settle() {
  unsigned kinds = std::exchange(pendingKinds, 0u);
  std::set<std::string> touched = std::exchange(pendingDevices, {});
  // The caches first, in the current language, before anything reads them: the sidebar names
  // every phone from its own overview.
  const auto now = shown();
  for (const auto& d : list)
    if (freshen(*d, d == now)) touched.insert(d->dev.UDID);

  std::vector<std::string> order;
  order.reserve(list.size());
  for (const auto& d : list) order.push_back(d->dev.UDID);
  if (order != announcedOrder) {
    announcedOrder = std::move(order);
    kinds |= Devices;
  }
  std::string shownUDID = now ? now->dev.UDID : std::string();
  std::string page = pageOf(now.get());
  if (shownUDID != announcedShown || page != announcedPage) {
    announcedShown = std::move(shownUDID);
    announcedPage = std::move(page);
    kinds |= Shown;
  }

  if (kinds & Language) emit languageChanged();
  if (kinds & Devices) emit devicesChanged();
  for (const std::string& udid : touched) emit deviceChanged(QString::fromStdString(udid));
  if (kinds & Shown) emit shownChanged();
  if (kinds & Dialog) emit dialogChanged();
  if (kinds & StoredList) emit historyListChanged();
  if (kinds & Options) emit optionsChanged();
  if (kinds & Toast) emit toastChanged();
  if (kinds & MuxState) emit muxErrorChanged();
  if (kinds & Verify) emit verifyChanged();
}

}  // namespace velkaro::gui
