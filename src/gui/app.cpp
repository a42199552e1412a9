#include "gui/app.h"

#include <QMetaObject>
#include <QThread>

#include "device/basic.h"
#include "device/open.h"
#include "device/pair.h"
#include "gui/export_file.h"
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
          emit(*app)->changed();
        },
        Qt::QueuedConnection);
  };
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
             std::chrono::milliseconds pairingRetry) {
  if (auto basic = device::ReadBasic(mux, dev.DeviceID, dev.UDID, dev.ConnectionType))
    post([d, b = *basic] { d->basic = b; });

  std::unique_ptr<lockdown::Client> client;
  for (;;) {
    auto opened = device::Open(mux, dev.DeviceID, dev.UDID, dev.ConnectionType);
    if (opened) {
      client = std::move(*opened);
      break;
    }
    if (!is(opened.error(), device::ErrNotTrusted)) return postFailure(post, d, opened.error());
    post([d] {
      d->phase = phasePairing;
      d->step = errorStep(Error(lockdown::ErrPairingPending));
    });
    lockdown::Pairing pairing;
    for (;;) {
      auto paired = device::Pair(mux, dev.DeviceID, dev.UDID, dev.ConnectionType, &pairing);
      if (paired) break;
      const Error& err = paired.error();
      if (!is(err, lockdown::ErrPairingPending) && !is(err, lockdown::ErrPasswordProtected))
        return postFailure(post, d, err);
      post([d, err] { d->step = errorStep(err); });
      if (!wait(ctx, pairingRetry)) return;
    }
  }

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
}

// The inspection work of one run; it runs to its end even when cancelled, posting nothing then.
void inspect(Post post, std::shared_ptr<devState> d, const usbmux::Settings& mux,
             usbmux::Device dev) {
  auto opened = device::Open(mux, dev.DeviceID, dev.UDID, dev.ConnectionType);
  if (!opened) return postFailure(post, d, opened.error());
  auto progress = [&post, d](inspect::Step step) {
    post([d, step] { d->step = stageStep(step); });
  };
  auto raw = inspect::Collect(inspect::Reuse(std::move(*opened), reopen(mux, dev)), progress);
  if (!raw) return postFailure(post, d, raw.error());
  auto record = std::make_shared<const inspect::RawData>(std::move(*raw));
  post([d, record, now = std::chrono::system_clock::now()] {
    d->raw = record;
    d->time = now;
    d->report.reset();
    d->overview.reset();
    d->phase = phaseReport;
  });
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
  uiTarget();
}

App::~App() {
  alive.reset();
  lifetime.request_stop();
  for (auto& d : list)
    if (d->cancel) d->cancel->request_stop();
  if (watcher.joinable()) watcher.join();
  for (auto& t : tasks) {
    if (!t.joinable()) continue;
    if (detachOnExit)
      t.detach();
    else
      t.join();
  }
}

void App::post(Task f) { makePoster(uiTarget(), alive)(std::move(f)); }

void App::spawn(std::function<void(std::stop_token)> body) {
  tasks.emplace_back([body = std::move(body), stop = lifetime.get_token()] { body(stop); });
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
  if (!attached) {
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const auto& d) { return d->dev.DeviceID == deviceID; });
    if (it == list.end()) return;
    if ((*it)->cancel) (*it)->cancel->request_stop();
    list.erase(it);
    return;
  }
  for (auto& d : list) {
    if (d->dev.UDID != udid) continue;
    // One entry per phone: its cable connection wins over the network.
    if (d->dev.ConnectionType != "USB" && connectionType == "USB")
      d->dev = usbmux::Device{deviceID, udid, connectionType};
    return;
  }
  auto d = std::make_shared<devState>();
  d->dev = usbmux::Device{deviceID, udid, connectionType};
  list.push_back(d);
  if (selectedUDID.empty()) selectedUDID = udid;
  start(d);
}

void App::select(const std::string& udid) { selectedUDID = udid; }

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
  d->step = stepOf("stepConnecting");
  d->phase = phaseConnecting;
  auto [token, post] = run(d);
  spawn([token, post, d, mux = env.mux, dev = d->dev, wait = env.wait, retry = env.pairingRetry](
            std::stop_token) { gui::connect(token, post, d, mux, dev, wait, retry); });
}

void App::inspectDevice(const std::shared_ptr<devState>& d) {
  d->step = stepOf("stepInspecting");
  d->phase = phaseInspecting;
  d->err.reset();
  auto [token, post] = run(d);
  spawn(
      [post, d, mux = env.mux, dev = d->dev](std::stop_token) { gui::inspect(post, d, mux, dev); });
}

void App::retry(const std::shared_ptr<devState>& d) {
  if (d->info)
    inspectDevice(d);
  else
    start(d);
}

void App::setLocale(const std::string& tag) {
  lang = tag;
  if (env.languageChanged) env.languageChanged(tag);
  emit changed();
}

void App::setToast(std::string text) {
  toast = std::move(text);
  emit changed();
}

// The flag of one dialog, for the const and the changing caller alike.
template <typename Self>
auto& dialogFlagOf(Self& app, DetailDialog which) {
  switch (which) {
    case DetailDialog::Battery:
      return app.batteryOpen;
    case DetailDialog::Storage:
      return app.storageOpen;
    case DetailDialog::ICloud:
      return app.icloudOpen;
    default:
      return app.detailsOpen;
  }
}

bool App::dialogOpen(DetailDialog which) const { return dialogFlagOf(*this, which); }

void App::setDialogOpen(DetailDialog which, bool open) {
  bool& flag = dialogFlagOf(*this, which);
  if (flag == open) return;
  flag = open;
  emit changed();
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
  emit changed();
}

void App::copyReport(const inspect::Report& r) {
  auto m = locales::In(r.Lang);
  auto copied =
      env.setClipboard ? env.setClipboard(inspect::Text(r)) : Result<void>(fail("no clipboard"));
  setToast(copied ? m.ToastCopied() : m.ToastCopyFailed(copied.error().text()));
}

void App::exportReport(std::shared_ptr<const inspect::Report> r) {
  if (!r || !env.saveDialog) return;
  if (!tryTakeExportLock()) return;
  auto m = locales::In(r->Lang);
  SaveRequest request{m.ExportTitle(), proposedFileName(*r), m.ExportFilterText(),
                      m.ExportFilterJSON()};
  Post post = makePoster(uiTarget(), alive);
  App* self = this;
  env.saveDialog(request, [self, post, r](std::string path) {
    if (path.empty()) return releaseExportLock();
    self->spawn([self, post, r, path](std::stop_token) {
      auto m = locales::In(r->Lang);
      auto bytes = encodeFor(*r, path);
      Result<void> written = bytes ? writeReplacing(path, *bytes) : fail(bytes.error());
      std::string toast =
          written ? m.ToastExported(path) : m.ToastExportFailed(written.error().text());
      releaseExportLock();
      post([self, toast] { self->toast = toast; });
    });
  });
}

}  // namespace velkaro::gui
