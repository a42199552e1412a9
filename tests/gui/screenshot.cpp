// gui_screenshot: opens the real window against the in-process simulator in one scene and saves
// a picture of it; run under Xvfb by scripts/screenshots.sh. It also prints the time from start
// to the first frame and the longest time the UI thread spent on one event.
//   gui_screenshot [-dark] [-size WxH] SCENE LANG OUT.png
//   SCENE: welcome, pairing, busy, error, inspect, report or report-masked; or overview-PHONE,
//   details-PHONE, battery-PHONE, storage-PHONE or icloud-PHONE with PHONE dana (in good order)
//   or emil (a replaced battery); or changes: Emil's report after an earlier inspection from
//   before his battery was replaced, with the panel of what changed; or history: his overview
//   after those two inspections with the list of his stored inspections open. -dark forces the dark
//   theme; -size sets the window's size (the smallest is 940x620). verify: Emil's signed report
//   page opened in the verify dialog.
// The history is kept in a temporary folder (changes, history) or not at all, never in the user's;
// the station that signs is "Phone Shop Emil" in a temporary folder, and the verify scene's home
// folder, where the open dialog starts, is a temporary one too.
#include <fmt/format.h>
#include <pthread.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "attest/signed_report.h"
#include "attest/station.h"
#include "devsim/control.h"
#include "devsim/harness.h"
#include "devsim/sample_phones.h"
#include "gui/startup/window_session.h"
#include "gui/views/save_dialog.h"
#include "locales/locales.h"
#include "throwaway_settings.h"
#include "ui_timing.h"
#include "usbmux/settings.h"

namespace {

using namespace velkaro;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The CPU time the UI thread has used, read from any thread: on a shared machine the wall-clock
// time to a frame mostly measures the other processes.
clockid_t uiClock{};
double uiCpuMs() { return gui::timing::cpuMs(uiClock); }

// Times every event the UI thread handles.
class TimedApplication : public QGuiApplication {
 public:
  using QGuiApplication::QGuiApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    auto start = Clock::now();
    if (depth++ == 0) {
      eventStart = start;
      eventCpu = uiCpuMs();
    }
    bool handled = QGuiApplication::notify(receiver, event);
    --depth;
    longest = std::max(longest, Clock::now() - start);
    return handled;
  }
  Clock::duration longest{};
  // When the event being handled began, so a change can be timed from its arrival.
  Clock::time_point eventStart{};
  double eventCpu = 0;
  int depth = 0;  // events sent while another is handled
};

using gui::timing::eventually;
using gui::timing::ms;

// The process's peak resident memory so far, in MiB.
double peakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

struct OverviewPhone {
  const char* name;
  const char* udid;
  std::int64_t deviceID;
};
// Dana's iPhone 15 Pro is in good order; Emil's iPhone 11 has a replaced battery.
constexpr OverviewPhone kOverviewPhones[] = {
    {"dana", devsim::kDana.udid, devsim::kDana.deviceID},
    {"emil", devsim::kEmil.udid, devsim::kEmil.deviceID},
};
// The overview's detail dialogs by the scene names that open them.
constexpr std::pair<const char*, gui::OverviewView::Dialog> kDialogs[] = {
    {"details", gui::OverviewView::Dialog::Details},
    {"battery", gui::OverviewView::Dialog::Battery},
    {"storage", gui::OverviewView::Dialog::Storage},
    {"icloud", gui::OverviewView::Dialog::ICloud},
};

// The report of the sample iPhone 11 with a replaced battery and a foreign camera, its
// identifiers hidden or not.
bool showReport(gui::WindowSession& session, devsim::Simulator& sim, bool masked) {
  gui::App& controller = session.app();
  (void)sim.attach(devsim::kEmil.deviceID);
  if (!eventually([&] { return session.shell().panel() == gui::Shell::Overview; })) return false;
  controller.inspectDevice(controller.shown());
  if (!eventually([&] { return session.shell().panel() == gui::Shell::Report; })) return false;
  controller.setHideIDs(masked);
  // The pointer rests in the sidebar, so that no line's tooltip covers the page.
  QCursor::setPos(session.window()->mapToGlobal(QPoint(10, session.window()->height() - 10)));
  eventually([] { return false; }, 800ms);
  return true;
}

QQuickItem* findItem(QQuickItem* root, const QString& name) {
  if (root->objectName() == name) return root;
  for (QQuickItem* child : root->childItems())
    if (QQuickItem* found = findItem(child, name)) return found;
  return nullptr;
}

// A click on a sidebar entry, as the user makes it.
bool clickPhone(QQuickWindow* window, const char* udid) {
  QQuickItem* entry = findItem(window->contentItem(), QString("device:") + udid);
  if (!entry) return false;
  QTest::mouseClick(window, Qt::LeftButton, {},
                    entry->mapToScene(QPointF(entry->width() / 2, entry->height() / 2)).toPoint());
  return true;
}

// Emil's iPhone 11 inspected as it was before its battery was replaced, from a simulator of its
// own serving the fixture variant, into the history VELKARO_HISTORY names.
bool inspectEarlier(const std::string& lang, const QString& folder) {
  const std::string fixtures = devsim::sampleFixtures().string();
  const std::string before = folder.toStdString() + "/before";
  const std::string variant =
      "bash '" + fixtures + "/variant.sh' '" + fixtures + "' '" + before + "' battery-original";
  if (std::system(variant.c_str()) != 0) return false;
  auto harness = devsim::Harness::start(before);
  if (!harness) return false;
  usbmux::Settings mux{usbmux::addressFrom((*harness)->socketAddress()), "velkaro",
                       "app.velkaro.inspector"};
  auto session = gui::WindowSession::open(lang, mux);
  if (!session) return false;
  gui::App& controller = (*session)->app();
  controller.startWatching();
  auto shown = [&] { return controller.shown(); };
  if (!eventually([&] { return shown() && shown()->phase == gui::phaseOverview; })) return false;
  controller.inspectDevice(shown());
  return eventually([&] { return shown()->lastStored || shown()->historyError; }, 60s) &&
         !shown()->historyError;
}

// A click on the item named `name`, as the user makes it.
bool clickItem(QQuickWindow* window, const QString& name) {
  QQuickItem* it = findItem(window->contentItem(), name);
  if (!it || !it->isVisible()) return false;
  QTest::mouseClick(window, Qt::LeftButton, {},
                    it->mapToScene(QPointF(it->width() / 2, it->height() / 2)).toPoint());
  eventually([] { return false; }, 50ms);
  return true;
}

// Emil's report page signed by the station, checked in the verify dialog: its button, the open
// dialog, the file's name typed and Open clicked.
bool verifyPage(gui::WindowSession& session, devsim::Simulator& sim, const std::string& lang,
                const std::filesystem::path& station) {
  if (!showReport(session, sim, false)) return false;
  auto own = attest::openStation(station);
  auto shown = session.app().shown();
  if (!own || !shown) return false;
  auto page = attest::signedReport(*shown->reportIn(lang), attest::Form::HTML, false, *own);
  if (!page) return false;
  const std::string name = "iphone11-emil.html";
  {
    std::ofstream out(
        std::filesystem::path(gui::SaveDialogBridge::defaultFolder().toStdString()) / name,
        std::ios::binary);
    out << *page;
  }
  QQuickWindow* window = session.window();
  if (!clickItem(window, "verifyButton") || !clickItem(window, "verifyOpenFile")) return false;
  if (!eventually([&] { return findItem(window->contentItem(), "saveButton"); }, 2s)) return false;
  if (!clickItem(window, "saveName")) return false;
  for (char ch : name) QTest::keyClick(window, ch);
  if (!clickItem(window, "saveButton")) return false;
  QQuickItem* headline = nullptr;
  return eventually(
      [&] {
        headline = findItem(window->contentItem(), "verifyHeadline");
        return headline && headline->isVisible();
      },
      10s);
}

}  // namespace

int main(int argc, char** argv) {
  bool dark = argc > 1 && std::string(argv[1]) == "-dark";
  if (dark) --argc, ++argv;
  int width = 0, height = 0;
  if (argc > 2 && std::string(argv[1]) == "-size") {
    if (std::sscanf(argv[2], "%dx%d", &width, &height) != 2) width = height = 0;
    argc -= 2, argv += 2;
  }
  if (argc != 4) {
    fmt::print(stderr, "usage: gui_screenshot [-dark] [-size WxH] SCENE LANG OUT.png\n");
    return 2;
  }
  std::string scene = argv[1], lang = argv[2], out = argv[3];
  pthread_getcpuclockid(pthread_self(), &uiClock);
  std::string page = scene.substr(0, scene.find('-'));
  const OverviewPhone* phone = nullptr;
  for (const auto& p : kOverviewPhones)
    if (scene.size() > page.size() && scene.substr(page.size() + 1) == p.name) phone = &p;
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
  // Each picture starts from no remembered language or placement, and leaves none behind.
  gui::ThrowawaySettings settings;
  QTemporaryDir historyFolder;
  QTemporaryDir stationFolder;
  const std::filesystem::path station = stationFolder.path().toStdString();
  ::setenv("VELKARO_STATION", station.c_str(), 1);
  if (!attest::setStationName(station, "Phone Shop Emil"))
    return fmt::print(stderr, "the station could not be named\n"), 1;
  QTemporaryDir home;
  if (scene == "verify") ::setenv("HOME", home.path().toUtf8().constData(), 1);
  const bool keepsHistory = scene == "changes" || scene == "history";
  ::setenv("VELKARO_HISTORY",
           keepsHistory ? (historyFolder.path() + "/history.sqlite3").toUtf8().constData() : "off",
           1);
  if (keepsHistory && !inspectEarlier(lang, historyFolder.path()))
    return fmt::print(stderr, "the earlier inspection of the changes scene failed\n"), 1;
  auto session = gui::WindowSession::open(
      lang, mux, dark ? std::optional<gui::Palette>(gui::darkTheme()) : std::nullopt);
  if (!session) return fmt::print(stderr, "{}\n", session.error().text()), 1;
  gui::Shell& shell = (*session)->shell();
  QQuickWindow* window = (*session)->window();
  if (width > 0) window->resize(width, height);
  bool framed = false;
  // Set before a change; the next frame after it prints how long the change took to show.
  std::optional<Clock::time_point> changeAt;
  double changeCpu = 0;
  std::string changeName;
  QObject::connect(window, &QQuickWindow::frameSwapped, [&] {
    if (!framed)
      fmt::print("first frame: {:.1f} ms after the window started\n", ms(Clock::now() - started));
    framed = true;
    if (changeAt)
      fmt::print("{}: {:.1f} ms to the frame, {:.1f} ms of it on the UI thread's CPU\n", changeName,
                 ms(Clock::now() - *changeAt), uiCpuMs() - changeCpu);
    changeAt.reset();
  });
  (*session)->app().startWatching();
  eventually([&] { return framed; }, 10s);
  app.longest = {};

  const std::string clara = devsim::kClara.udid;
  bool reached = true;
  if (phone) {
    gui::App& controller = (*session)->app();
    // The overview's data arrives with the posted record; the time runs from the start of the
    // event that carried it, so the page's making (during that event) counts.
    QObject::connect(&controller, &gui::App::shownChanged, [&] {
      if (changeName.empty() && shell.panel() == gui::Shell::Overview) {
        changeName = "overview data to frame";
        changeAt = app.eventStart;
        changeCpu = app.eventCpu;
      }
    });
    (void)sim.attach(phone->deviceID);
    reached = eventually([&] { return shell.panel() == gui::Shell::Overview; });
    eventually([] { return false; }, 300ms);
    gui::OverviewView& overview = (*session)->overview();
    double before = peakMiB();
    for (const auto& [name, dialog] : kDialogs) {
      changeName = fmt::format("open {} dialog", name);
      changeAt = Clock::now();
      changeCpu = uiCpuMs();
      overview.openDialog(dialog);
      eventually([&] { return !changeAt; }, 2s);
      overview.closeDialog(dialog);
      eventually([] { return false; }, 100ms);
    }
    fmt::print("peak memory: {:.1f} MiB before the dialogs, {:.1f} MiB with all four opened once\n",
               before, peakMiB());
    if (page != "overview") {
      changeName = fmt::format("open {} dialog again", page);
      changeAt = Clock::now();
      changeCpu = uiCpuMs();
      for (const auto& [name, dialog] : kDialogs)
        if (page == name) overview.openDialog(dialog);
      reached = reached && eventually([&] { return !changeAt; }, 2s);
    }
  } else if (scene == "pairing") {
    (void)devsim::runControl(sim, "unlock " + clara);
    (void)sim.attach(devsim::kClara.deviceID);
    reached = eventually([&] { return shell.panel() == gui::Shell::Pairing; });
    eventually([] { return false; }, 300ms);
  } else if (scene == "error") {
    (void)devsim::runControl(sim, "deny " + clara);
    (void)sim.attach(devsim::kClara.deviceID);
    reached = eventually([&] { return shell.panel() == gui::Shell::Error; });
  } else if (scene == "changes" || scene == "history") {
    reached = showReport(**session, sim, false) && eventually([&] {
                auto d = (*session)->app().shown();
                return d && d->previous.has_value();
              });
    if (scene == "history" && reached) {
      gui::App& controller = (*session)->app();
      controller.showOverview(controller.shown());
      reached = eventually([&] { return shell.panel() == gui::Shell::Overview; });
      (*session)->overview().openDialog(gui::OverviewView::Dialog::History);
    }
    eventually([] { return false; }, 300ms);
  } else if (scene == "verify") {
    reached = verifyPage(**session, sim, lang, station);
    eventually([] { return false; }, 300ms);
  } else if (scene == "report" || scene == "report-masked") {
    reached = showReport(**session, sim, scene == "report-masked");
  } else if (scene == "switch") {
    // Emil's report is open while Dana's phone is plugged in; a click on Dana shows her overview.
    reached = showReport(**session, sim, false);
    (void)sim.attach(devsim::kDana.deviceID);
    auto& controller = (*session)->app();
    reached = reached && eventually([&] {
                for (const auto& d : controller.devices())
                  if (d->dev.UDID == devsim::kDana.udid) return d->phase == gui::phaseOverview;
                return false;
              });
    eventually([] { return false; }, 300ms);
    changeName = "click on another phone";
    changeAt = Clock::now();
    changeCpu = uiCpuMs();
    reached = reached && clickPhone(window, devsim::kDana.udid) &&
              eventually([&] { return shell.panel() == gui::Shell::Overview && !changeAt; });
  } else if (scene == "busy" || scene == "inspect") {
    sim.setLatency(scene == "busy" ? 30ms : 0ms);
    (void)sim.attach(devsim::kAnna.deviceID);
    reached = eventually([&] { return shell.panel() == gui::Shell::Overview; });
    auto& controller = (*session)->app();
    controller.inspectDevice(controller.shown());
    if (scene == "busy") {
      QString inspecting = QString::fromStdString(locales::Format(lang, "stepInspecting"));
      reached = reached && eventually([&] { return shell.stepText() != inspecting; });
    } else {
      reached = reached && eventually([&] { return shell.panel() == gui::Shell::Report; });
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
    fmt::print(stderr, "scene {} not reached (panel {})\n", scene,
               gui::pageOf((*session)->app().shown().get()));
  eventually([] { return false; }, 200ms);
  QImage picture = window->grabWindow();
  if (picture.isNull() || !picture.save(QString::fromStdString(out))) {
    fmt::print(stderr, "cannot save {}\n", out);
    return 1;
  }
  session->reset();
  return reached ? 0 : 1;
}
