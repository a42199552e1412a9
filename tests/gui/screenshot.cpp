// gui_screenshot: opens the real window against the in-process simulator in one scene and saves
// a picture of it; run under Xvfb by scripts/screenshots.sh. It also prints the time from start
// to the first frame and the longest time the UI thread spent on one event.
//   gui_screenshot SCENE LANG OUT.png     SCENE: welcome, pairing, busy, error, inspect, report or
//                                         report-masked
#include <fmt/format.h>
#include <stdlib.h>

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QStandardPaths>
#include <chrono>
#include <thread>

#include "devsim/control.h"
#include "devsim/harness.h"
#include "devsim/sample_phones.h"
#include "gui/window_session.h"
#include "locales/locales.h"
#include "usbmux/settings.h"

namespace {

using namespace velkaro;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Times every event the UI thread handles.
class TimedApplication : public QGuiApplication {
 public:
  using QGuiApplication::QGuiApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    auto start = Clock::now();
    bool handled = QGuiApplication::notify(receiver, event);
    longest = std::max(longest, Clock::now() - start);
    return handled;
  }
  Clock::duration longest{};
};

bool eventually(const std::function<bool()>& done, std::chrono::milliseconds limit = 60s) {
  auto end = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() > end) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The report of the sample iPhone 11 with a replaced battery and a foreign camera, its
// identifiers hidden or not.
bool showReport(gui::WindowSession& session, devsim::Simulator& sim, const std::string& lang,
                bool masked) {
  constexpr devsim::SamplePhone kEmil{"00008030-001C2D3E4F506A1B", 6};
  gui::App& controller = session.app();
  // A language remembered by an earlier run must not win over the one asked for.
  if (controller.language() != lang) controller.setLocale(lang);
  (void)sim.attach(kEmil.deviceID);
  if (!eventually([&] { return session.shell().panel() == "overview"; })) return false;
  controller.inspectDevice(controller.shown());
  if (!eventually([&] { return session.shell().panel() == "report"; })) return false;
  controller.setHideIDs(masked);
  // The pointer rests in the sidebar, so that no line's tooltip covers the page.
  QCursor::setPos(session.window()->mapToGlobal(QPoint(10, session.window()->height() - 10)));
  eventually([] { return false; }, 800ms);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    fmt::print(stderr,
               "usage: gui_screenshot welcome|pairing|busy|error|inspect|report|report-masked LANG "
               "OUT.png\n");
    return 2;
  }
  std::string scene = argv[1], lang = argv[2], out = argv[3];
  (void)locales::Load();
  auto harness = devsim::Harness::start();
  if (!harness) return fmt::print(stderr, "{}\n", harness.error().text()), 1;
  devsim::Simulator& sim = (*harness)->sim();
  usbmux::Settings mux{usbmux::addressFrom((*harness)->socketAddress()), "velkaro",
                       "app.velkaro.inspector"};
  for (const auto& p : sim.phones())
    for (const auto& l : p.links) (void)sim.detach(l.deviceId);

  int qtArgc = 1;
  // The window's own start: from the application object to the first frame on screen.
  auto started = Clock::now();
  TimedApplication app(qtArgc, argv);
  QStandardPaths::setTestModeEnabled(true);
  auto session = gui::WindowSession::open(lang, mux);
  if (!session) return fmt::print(stderr, "{}\n", session.error().text()), 1;
  gui::Shell& shell = (*session)->shell();
  QQuickWindow* window = (*session)->window();
  bool framed = false;
  QObject::connect(window, &QQuickWindow::frameSwapped, [&] {
    if (!framed)
      fmt::print("first frame: {:.1f} ms after the window started\n", ms(Clock::now() - started));
    framed = true;
  });
  (*session)->app().startWatching();
  eventually([&] { return framed; }, 10s);
  app.longest = {};

  const std::string clara = devsim::kClara.udid;
  bool reached = true;
  if (scene == "pairing") {
    (void)devsim::runControl(sim, "unlock " + clara);
    (void)sim.attach(devsim::kClara.deviceID);
    reached = eventually([&] { return shell.panel() == "pairing"; });
    eventually([] { return false; }, 300ms);
  } else if (scene == "error") {
    (void)devsim::runControl(sim, "deny " + clara);
    (void)sim.attach(devsim::kClara.deviceID);
    reached = eventually([&] { return shell.panel() == "error"; });
  } else if (scene == "report" || scene == "report-masked") {
    reached = showReport(**session, sim, lang, scene == "report-masked");
  } else if (scene == "busy" || scene == "inspect") {
    sim.setLatency(scene == "busy" ? 30ms : 0ms);
    (void)sim.attach(devsim::kAnna.deviceID);
    reached = eventually([&] { return shell.panel() == "overview"; });
    auto& controller = (*session)->app();
    controller.inspectDevice(controller.shown());
    if (scene == "busy") {
      QString inspecting = QString::fromStdString(locales::Format(lang, "stepInspecting"));
      reached = reached && eventually([&] { return shell.stepText() != inspecting; });
    } else {
      reached = reached && eventually([&] { return shell.panel() == "report"; });
      eventually([] { return false; }, 100ms);
      fmt::print("longest UI-thread event, attach to report: {:.1f} ms\n", ms(app.longest));
      app.longest = {};
      controller.setLocale(lang == "de" ? "en" : "de");
      eventually([] { return false; }, 300ms);
      fmt::print("longest UI-thread event, language switch with a report: {:.1f} ms\n",
                 ms(app.longest));
    }
  }
  if (!reached)
    fmt::print(stderr, "scene {} not reached (panel {})\n", scene, shell.panel().toStdString());
  eventually([] { return false; }, 200ms);
  QImage picture = window->grabWindow();
  if (picture.isNull() || !picture.save(QString::fromStdString(out))) {
    fmt::print(stderr, "cannot save {}\n", out);
    return 1;
  }
  session->reset();
  return reached ? 0 : 1;
}
