// gui_report_bench: what the report page costs in the real window against the in-process
// simulator (run under Xvfb by bench/gui_report_bench.sh). It prints, as medians of several
// rounds, the time from the event that delivers a finished inspection to the frame that shows its
// report; the time from a language switch to the frame that shows the report again; the same
// for a made-up report of 150 checks with long details; what the longest of those UI-thread
// events spent in analysis and in the page's view model; and the peak resident memory with three
// reports open.
//   gui_report_bench [ROUNDS]
#include <fmt/format.h>
#include <pthread.h>
#include <stdlib.h>
#include <time.h>

#include <QDir>
#include <QGuiApplication>
#include <QQmlDebuggingEnabler>
#include <QQuickItem>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include "../tests/gui/fixtures/ui_timing.h"
#include "devsim/harness.h"
#include "devsim/sample_phones.h"
#include "gui/startup/renderer_choice.h"
#include "gui/startup/window_session.h"
#include "inspect/analysis/analyze.h"
#include "locales/locales.h"
#include "usbmux/settings.h"

namespace {

using namespace velkaro;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

using devsim::kEmil;
using devsim::kFarah;

using gui::timing::cpuMs;
using gui::timing::eventually;
using gui::timing::ms;

// Times every event the UI thread handles and remembers the start of the event that first made
// `watch` true.
class TimedApplication : public QGuiApplication {
 public:
  using QGuiApplication::QGuiApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    const bool before = watch && watch();
    auto start = Clock::now();
    const double cpuStart = cpuMs(CLOCK_THREAD_CPUTIME_ID);
    bool handled = QGuiApplication::notify(receiver, event);
    longest = std::max(longest, Clock::now() - start);
    longestCpu = std::max(longestCpu, cpuMs(CLOCK_THREAD_CPUTIME_ID) - cpuStart);
    if (watch && !before && watch() && !became) {
      became = start;
      becameEnd = Clock::now();
      becameCpu = cpuStart;
      becameEndCpu = cpuMs(CLOCK_THREAD_CPUTIME_ID);
    }
    return handled;
  }
  double longestCpu = 0;
  double becameCpu = 0;
  double becameEndCpu = 0;
  std::function<bool()> watch;
  std::optional<Clock::time_point> became;
  Clock::time_point becameEnd{};
  Clock::duration longest{};
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

long statusKiB(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
  return -1;
}

// 150 checks in seven categories; every third with factory and read values, every other with a
// long detail, statuses in turn.
inspect::Report madeUpReport(const std::string& lang) {
  inspect::Report r;
  r.Lang = lang;
  r.Time = std::chrono::system_clock::now();
  r.Summary.Marketing = "iPhone 11";
  r.Summary.Capacity = "64 GB";
  r.Summary.Serial = "F2LXK0ABJC6K";
  const std::string categories[] = {"Security", "Parts",   "Basics", "Identifiers",
                                    "Cellular", "Battery", "Other"};
  const inspect::Status statuses[] = {inspect::Status::Pass, inspect::Status::Info,
                                      inspect::Status::Warn, inspect::Status::Fail,
                                      inspect::Status::Unknown};
  std::string detail;
  for (int i = 0; i < 12; ++i)
    detail += "The part's serial F2LXK0ABJC6K differs from the factory record; ";
  for (int i = 0; i < 150; ++i) {
    inspect::Check c;
    c.Category = categories[i % 7];
    c.Title = fmt::format("Check number {} of the made-up report", i);
    c.Value = fmt::format("Value {}", i);
    c.Status = statuses[i % 5];
    if (i % 2 == 0) c.Detail = detail;
    if (i % 3 == 0) {
      c.Factory = {fmt::format("DN{:06}", i), "2019-10-07"};
      c.Read = {fmt::format("DN{:06}", i + 1), ""};
    }
    r.Checks.push_back(std::move(c));
  }
  r.Manual = {"Test the speakers and the microphones.", "Check the screen for dead pixels."};
  return r;
}

struct Figures {
  double frame = 0;                // wall time from the event to the frame
  double longest = 0;              // the longest UI-thread event, wall time
  double uiCpu = 0;                // UI-thread CPU time from the event to the frame
  double longestCpu = 0;           // the longest UI-thread event, CPU time
  Clock::time_point from{}, to{};  // the span measured
};

struct Bench {
  Bench(TimedApplication& a, gui::WindowSession& s) : app(a), session(s) {}
  TimedApplication& app;
  gui::WindowSession& session;
  clockid_t uiClock{};
  std::atomic<Clock::rep> lastFrame{0};
  // Frames as the render thread reports them: when the scene was taken from the UI thread, when
  // the frame was on screen, and the UI thread's CPU time then.
  struct Frame {
    Clock::time_point synced, swapped;
    double uiCpu;
  };
  std::mutex framesLock;
  std::vector<Frame> frames;
  Clock::time_point syncing{};

  // The first frame whose scene was taken after `t`: a frame already under way at `t` cannot show
  // what changed then. None when nothing on screen changed.
  std::optional<Frame> frameAfter(Clock::time_point t) {
    std::optional<Frame> found;
    eventually(
        [&] {
          std::lock_guard lock(framesLock);
          for (const Frame& f : frames) {
            if (f.synced <= t) continue;
            found = f;
            return true;
          }
          return false;
        },
        1s);
    return found;
  }
  // From the start of the event that makes `shown` true to the next frame; and that event's
  // whole length as the longest event seen.
  Figures timeUntilShown(const std::function<void()>& act, const std::function<bool()>& shown) {
    eventually([] { return false; }, 150ms);  // let the window settle
    app.became.reset();
    app.watch = shown;
    app.longest = {};
    app.longestCpu = 0;
    {
      std::lock_guard lock(framesLock);
      frames.clear();
    }
    const auto acted = Clock::now();
    act();
    eventually([&] { return app.became.has_value(); });
    const Clock::time_point from = app.became.value_or(acted);
    // A change that alters nothing on screen draws no frame: its cost ends with its event.
    const Frame frame =
        frameAfter(app.becameEnd).value_or(Frame{app.becameEnd, app.becameEnd, app.becameEndCpu});
    const double uiCpu = frame.uiCpu - app.becameCpu;
    const auto longest = app.longest;
    const double longestCpu = app.longestCpu;
    app.watch = nullptr;
    eventually([] { return false; }, 50ms);
    return {ms(frame.swapped - from), ms(longest), uiCpu, longestCpu, from, frame.swapped};
  }
};

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  // "clicks" measures only the clicks, "reports" only the reports, e.g. to profile them alone.
  const bool onlyClicks = argc > 2 && std::string(argv[2]) == "clicks";
  const bool onlyReports = argc > 2 && std::string(argv[2]) == "reports";
  (void)locales::Load();
  auto harness = devsim::Harness::start();
  if (!harness) return fmt::print(stderr, "{}\n", harness.error().text()), 1;
  devsim::Simulator& sim = (*harness)->sim();
  usbmux::Settings mux{usbmux::addressFrom((*harness)->socketAddress()), "velkaro",
                       "app.velkaro.inspector"};
  for (const auto& p : sim.phones())
    for (const auto& l : p.links) (void)sim.detach(l.deviceId);

  int qtArgc = 1;
  TimedApplication app(qtArgc, argv);
  // Drawn as the program draws on this machine (QSG_RHI_BACKEND=opengl measures OpenGL instead).
  gui::chooseRenderer();
  // VELKARO_QML_PROFILE=PORT waits for Qt's qmlprofiler on that port, to see where the QML time
  // goes: qmlprofiler -attach 127.0.0.1 -p PORT -o trace.qtd
  if (const char* port = std::getenv("VELKARO_QML_PROFILE")) {
    QQmlDebuggingEnabler::enableDebugging(true);
    QQmlDebuggingEnabler::startTcpDebugServer(std::atoi(port), QQmlDebuggingEnabler::WaitForClient);
  }
  // Settings of its own, thrown away at the end: the language switches below must not reach
  // anybody's remembered language.
  QTemporaryDir settingsDir;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
  QCoreApplication::setOrganizationName("velkaro-bench");
  // Its inspections are no phone's history: none of them reaches anybody's.
  ::setenv("VELKARO_HISTORY", "off", 1);
  auto opened = gui::WindowSession::open("en", mux);
  if (!opened) return fmt::print(stderr, "{}\n", opened.error().text()), 1;
  gui::WindowSession& session = **opened;
  gui::App& controller = session.app();
  gui::Shell& shell = session.shell();
  Bench bench{app, session};
  pthread_getcpuclockid(pthread_self(), &bench.uiClock);
  QObject::connect(
      session.window(), &QQuickWindow::frameSwapped, session.window(),
      [&] {
        const auto now = Clock::now();
        std::lock_guard lock(bench.framesLock);
        bench.frames.push_back({bench.syncing, now, cpuMs(bench.uiClock)});
        bench.lastFrame = now.time_since_epoch().count();
      },
      Qt::DirectConnection);
  QObject::connect(
      session.window(), &QQuickWindow::beforeSynchronizing, session.window(),
      [&] { bench.syncing = Clock::now(); }, Qt::DirectConnection);
  controller.startWatching();
  eventually([&] { return bench.lastFrame.load() != 0; }, 10s);
  eventually([] { return false; }, 300ms);
  fmt::print("drawn with: {}\n", gui::rendererOf(*session.window()));
  fmt::print("peak resident memory, window open without a device: {} MiB\n",
             statusKiB("VmHWM:") / 1024);

  // Three phones inspected; each report shown once.
  std::vector<std::shared_ptr<gui::devState>> devices;
  for (const devsim::SamplePhone& p : {kEmil, kFarah, devsim::kBen}) {
    (void)sim.attach(p.deviceID);
    if (!eventually([&] {
          for (auto& d : controller.devices())
            if (d->dev.UDID == p.udid && d->phase == gui::phaseOverview) return true;
          return false;
        }))
      return fmt::print(stderr, "{} did not connect\n", p.udid), 1;
    std::shared_ptr<gui::devState> d;
    for (auto& e : controller.devices())
      if (e->dev.UDID == p.udid) d = e;
    controller.select(p.udid);
    controller.inspectDevice(d);
    controller.announceEverything();
    if (!eventually([&] { return shell.panel() == gui::Shell::Report; }))
      return fmt::print(stderr, "{} was not inspected\n", p.udid), 1;
    devices.push_back(d);
  }
  for (auto& d : devices) {
    controller.select(d->dev.UDID);
    controller.announceEverything();
    eventually([] { return false; }, 200ms);
  }
  fmt::print("peak resident memory, three reports open and shown: {} MiB (resident now {} MiB)\n",
             statusKiB("VmHWM:") / 1024, statusKiB("VmRSS:") / 1024);

  // The largest of them.
  auto largest = *std::max_element(devices.begin(), devices.end(), [](auto& a, auto& b) {
    return a->report->Checks.size() < b->report->Checks.size();
  });
  controller.select(largest->dev.UDID);
  controller.announceEverything();
  fmt::print("largest sample report: {} with {} checks\n", largest->dev.UDID,
             largest->report->Checks.size());

  // Each round delivers a finished inspection as the controller does: the phone is selected and
  // being inspected (its busy page shown), then one posted function sets the record and the
  // report, made beforehand as the inspection's thread makes it, and the phase.
  std::map<std::string, std::vector<Figures>> series;
  std::vector<double> analyze;
  const std::string langs[] = {"de", "en"};
  auto other = std::find_if(devices.begin(), devices.end(), [&](auto& d) {
    return d->report->Checks.size() != largest->report->Checks.size();
  });
  // Shows another phone's report, so that the next report shown has rows of another shape and
  // the list changes its items.
  auto showOther = [&] {
    controller.select((*other)->dev.UDID);
    controller.announceEverything();
    eventually([] { return false; }, 100ms);
  };
  const std::shared_ptr<const inspect::RawData> record = largest->raw;
  // `report` for the largest phone, after its first inspection (no report before) or after one
  // started again from its report.
  auto deliver = [&](std::shared_ptr<const inspect::Report> report, bool first) {
    if (first) {
      largest->raw.reset();
      largest->report.reset();
    }
    largest->phase = gui::phaseInspecting;
    controller.select(largest->dev.UDID);
    controller.announceEverything();
    return bench.timeUntilShown(
        [&, report] {
          controller.post([d = largest, record, report] {
            d->raw = record;
            d->time = report->Time;
            d->report = report;
            d->overview.reset();
            d->phase = gui::phaseReport;
          });
        },
        [&] { return controller.shown() == largest && shell.panel() == gui::Shell::Report; });
  };
  auto analysed = [&] {
    return std::make_shared<const inspect::Report>(
        inspect::Analyze(*record, std::chrono::system_clock::now(), controller.language()));
  };
  for (int i = 0; i < rounds && !onlyClicks; ++i) {
    showOther();
    series["1 sample report, first shown"].push_back(deliver(analysed(), true));
    series["2 sample report, inspected again"].push_back(deliver(analysed(), false));
    const std::string lang = langs[i % 2];
    series["3 sample report, language switch"].push_back(bench.timeUntilShown(
        [&] { controller.post([&, lang] { controller.setLocale(lang); }); },
        [&, lang] { return largest->report && largest->report->Lang == lang; }));
    auto t = Clock::now();
    (void)inspect::Analyze(*largest->raw, largest->time, lang);
    analyze.push_back(ms(Clock::now() - t));
  }
  controller.setLocale("en");

  // The made-up report in the language of the moment; its language switch puts the same report
  // in the new language in place first, so it rebuilds the page but not the analysis.
  for (int i = 0; i < rounds && !onlyClicks; ++i) {
    showOther();
    series["4 150 checks, first shown"].push_back(deliver(
        std::make_shared<const inspect::Report>(madeUpReport(controller.language())), true));
    const std::string lang = langs[i % 2];
    auto translated = std::make_shared<const inspect::Report>(madeUpReport(lang));
    series["5 150 checks, language switch (page only)"].push_back(bench.timeUntilShown(
        [&] {
          controller.post([&, translated, lang] {
            largest->report = translated;
            controller.setLocale(lang);
          });
        },
        [&, lang] { return controller.language() == lang; }));
    const bool hide = !controller.hideIDs();
    series["6 150 checks, hiding identifiers"].push_back(
        bench.timeUntilShown([&] { controller.post([&, hide] { controller.setHideIDs(hide); }); },
                             [&, hide] { return controller.hideIDs() == hide; }));
  }
  // Clicks as a person makes them: on another phone in the sidebar, from one report to another
  // and from one overview to another; and on the overview's buttons that open a detail dialog.
  QQuickWindow* window = session.window();
  // The visual tree, where the items of a view are found too.
  std::function<QQuickItem*(QQuickItem*, const QString&)> search = [&](QQuickItem* root,
                                                                       const QString& name) {
    if (root->objectName() == name && root->isVisible()) return root;
    for (QQuickItem* child : root->childItems())
      if (QQuickItem* found = search(child, name)) return found;
    return static_cast<QQuickItem*>(nullptr);
  };
  auto findItem = [&](const QString& name) { return search(window->contentItem(), name); };
  auto click = [&](QQuickItem* it) {
    if (!it) return fmt::print(stderr, "nothing to click\n");
    QPointF centre = it->mapToScene(QPointF(it->width() / 2, it->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
  };
  auto clickPhone = [&](const std::shared_ptr<gui::devState>& d, const std::string& panel) {
    return bench.timeUntilShown(
        [&, d] { click(findItem(QString::fromStdString("device:" + d->dev.UDID))); },
        [&, d, panel] { return controller.shown() == d && gui::pageOf(d.get()) == panel; });
  };
  for (int i = 0; i < rounds && !onlyReports; ++i) {
    controller.select(devices[0]->dev.UDID);
    controller.announceEverything();
    eventually([] { return false; }, 100ms);
    series["7 a click on another phone, report to report"].push_back(
        clickPhone(devices[1 + i % 2], "report"));
  }
  for (auto& d : devices) controller.showOverview(d);
  for (int i = 0; i < rounds && !onlyReports; ++i) {
    controller.select(devices[0]->dev.UDID);
    controller.announceEverything();
    eventually([] { return false; }, 100ms);
    series["8 a click on another phone, overview to overview"].push_back(
        clickPhone(devices[1 + i % 2], "overview"));
  }
  const struct {
    const char* button;
    gui::DetailDialog dialog;
    const char* name;
  } dialogs[] = {
      {"detailsButton", gui::DetailDialog::Details, "9 a click that opens Device details"},
      {"batteryDetailsButton", gui::DetailDialog::Battery, "9 a click that opens Battery details"},
      {"storageDetailsButton", gui::DetailDialog::Storage, "9 a click that opens Storage details"}};
  for (int i = 0; i < rounds && !onlyReports; ++i)
    for (const auto& d : dialogs) {
      series[d.name].push_back(bench.timeUntilShown(
          [&] { click(findItem(d.button)); }, [&] { return controller.dialogOpen(d.dialog); }));
      controller.setDialogOpen(d.dialog, false);
      controller.announceEverything();
      eventually([] { return false; }, 100ms);
    }

  // VELKARO_BENCH_SPANS=FILE writes each measured span (row, start and end in steady-clock
  // nanoseconds) so that a profile taken with `perf record -k CLOCK_MONOTONIC` can be cut to them.
  if (const char* spans = std::getenv("VELKARO_BENCH_SPANS")) {
    std::ofstream out(spans);
    for (auto& [name, figures] : series)
      for (auto& f : figures)
        out << name << '\t' << f.from.time_since_epoch().count() << '\t'
            << f.to.time_since_epoch().count() << '\n';
  }
  fmt::print(
      "medians of {} rounds, ms: to frame (wall) | UI-thread CPU to frame | longest event "
      "(wall) | longest event (UI-thread CPU)\n",
      rounds);
  for (auto& [name, figures] : series) {
    auto med = [&](double Figures::*f) {
      std::vector<double> v;
      for (auto& x : figures) v.push_back(x.*f);
      return median(v);
    };
    fmt::print("  {:<45} {:7.1f} | {:7.1f} | {:7.1f} | {:7.1f}\n", name.substr(2),
               med(&Figures::frame), med(&Figures::uiCpu), med(&Figures::longest),
               med(&Figures::longestCpu));
  }
  fmt::print("Analyze of the sample record alone: median {:.1f} ms\n", median(analyze));
  fmt::print("peak resident memory at the end: {} MiB\n", statusKiB("VmHWM:") / 1024);
  opened->reset();
  return 0;
}
