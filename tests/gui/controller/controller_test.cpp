#include <atomic>
#include <fstream>

#include "devsim/control.h"
#include "gui/export/export_file.h"
#include "gui_fixture.h"

namespace velkaro::gui::testing {
namespace {

using devsim::kAnna;
using devsim::kBen;
using devsim::kClara;
constexpr std::int64_t kAnnaWifi = 2;

void control(devsim::Simulator& sim, const std::string& line) {
  auto done = devsim::runControl(sim, line);
  ASSERT_TRUE(done) << done.error().text();
}

TEST_F(WithController, PhoneOverWifiAndUsbIsListedOnceAndUsbWins) {
  startApp();
  control(sim(), std::string("plug ") + kAnna.udid + " wifi");
  ASSERT_TRUE(eventually([&] { return find(kAnna.udid) != nullptr; }));
  EXPECT_EQ(find(kAnna.udid)->dev.ConnectionType, "Network");
  ASSERT_TRUE(eventually([&] { return inPhase(kAnna, phaseOverview); }));
  EXPECT_EQ(shell->devices().at(0).link, "Wi-Fi");

  control(sim(), std::string("plug ") + kAnna.udid + " usb");
  ASSERT_TRUE(eventually([&] { return find(kAnna.udid)->dev.ConnectionType == "USB"; }));
  EXPECT_EQ(app->devices().size(), 1u);
  EXPECT_EQ(find(kAnna.udid)->phase, phaseOverview);  // its work and data stay
  EXPECT_EQ(shell->devices().at(0).link, "");

  // Unplugged from either connection, the phone stays while the other one remains.
  ASSERT_TRUE(sim().detach(kAnnaWifi));
  spin(200ms);
  EXPECT_EQ(app->devices().size(), 1u);
  EXPECT_EQ(find(kAnna.udid)->dev.ConnectionType, "USB");
  ASSERT_TRUE(sim().attach(kAnnaWifi));
  ASSERT_TRUE(eventually([&] { return find(kAnna.udid)->links.size() == 2; }));
  ASSERT_TRUE(sim().detach(kAnna.deviceID));
  ASSERT_TRUE(eventually([&] { return find(kAnna.udid)->dev.ConnectionType == "Network"; }));
  EXPECT_EQ(find(kAnna.udid)->phase, phaseOverview);
  EXPECT_EQ(shell->devices().at(0).link, "Wi-Fi");
  ASSERT_TRUE(sim().detach(kAnnaWifi));
  EXPECT_TRUE(eventually([&] { return app->devices().empty(); }));
}

TEST_F(WithController, FinishedTasksEndTheirThreads) {
  startApp();
  ASSERT_TRUE(sim().attach(kAnna.deviceID));
  ASSERT_TRUE(eventually([&] { return inPhase(kAnna, phaseOverview); }));
  for (int i = 0; i < 4; ++i) {
    app->inspectDevice(find(kAnna.udid));
    ASSERT_TRUE(eventually([&] { return inPhase(kAnna, phaseReport); }, 60s));
  }
  // Connect and four inspections ran; none of their threads waits for the window to close.
  EXPECT_TRUE(eventually([&] { return app->liveTasks() == 0; }, 5s)) << app->liveTasks();
}

TEST_F(WithController, SelectionFallsBackAndComesBack) {
  startApp();
  ASSERT_TRUE(sim().attach(kAnna.deviceID));
  ASSERT_TRUE(eventually([&] { return find(kAnna.udid) != nullptr; }));
  ASSERT_TRUE(sim().attach(kBen.deviceID));
  ASSERT_TRUE(eventually([&] { return find(kBen.udid) != nullptr; }));
  EXPECT_EQ(app->selected(), kAnna.udid);

  ASSERT_TRUE(sim().detach(kAnna.deviceID));
  ASSERT_TRUE(eventually([&] { return find(kAnna.udid) == nullptr; }));
  EXPECT_EQ(app->shown()->dev.UDID, kBen.udid);
  EXPECT_EQ(app->selected(), kAnna.udid);

  ASSERT_TRUE(sim().attach(kAnna.deviceID));
  ASSERT_TRUE(eventually([&] { return find(kAnna.udid) != nullptr; }));
  EXPECT_EQ(app->shown()->dev.UDID, kAnna.udid);
}

TEST_F(WithController, LockedPhonePairsThroughItsPrompts) {
  control(sim(), std::string("lock ") + kClara.udid);
  startApp();
  std::vector<QString> seen;
  QObject::connect(shell.get(), &Shell::stepTextChanged,
                   [&] { seen.push_back(pageOf(app->shown().get()) + (":" + shell->busyText())); });
  ASSERT_TRUE(sim().attach(kClara.deviceID));

  ASSERT_TRUE(eventually([&] { return shell->panel() == Shell::Pairing; }));
  ASSERT_TRUE(eventually(
      [&] { return shell->stepText() == "Unlock the iPhone's screen first to pair it"; }));
  control(sim(), std::string("unlock ") + kClara.udid);
  ASSERT_TRUE(eventually(
      [&] { return shell->stepText() == "Tap “Trust” on the iPhone and enter its passcode"; }));
  control(sim(), std::string("trust ") + kClara.udid);
  ASSERT_TRUE(eventually([&] { return shell->panel() == Shell::Overview; }));
  EXPECT_NE(std::find(seen.begin(), seen.end(), "busy:Reading the device information…"),
            seen.end());
}

TEST_F(WithController, RefusalShowsTheErrorAndRetryStartsOver) {
  control(sim(), std::string("deny ") + kClara.udid);
  startApp();
  ASSERT_TRUE(sim().attach(kClara.deviceID));
  ASSERT_TRUE(eventually([&] { return shell->panel() == Shell::Error; }));
  EXPECT_EQ(shell->errorText(), "“Don't Trust” was chosen on the iPhone");

  control(sim(), std::string("trust ") + kClara.udid);
  shell->retry();
  EXPECT_EQ(shell->panel(), Shell::Busy);
  EXPECT_EQ(shell->busyText(), "Connecting to the device…");
  EXPECT_TRUE(eventually([&] { return shell->panel() == Shell::Overview; }));
}

TEST_F(WithController, DetachDuringPairingEndsTheLoopAtOnce) {
  control(sim(), std::string("lock ") + kClara.udid);
  // Shared with the task, which may outlive this function's frame until the fixture ends.
  auto cancelledWaits = std::make_shared<std::atomic<int>>(0);
  env.pairingRetry = 10s;  // only cancellation ends this wait in time
  env.wait = [cancelledWaits](std::stop_token stop, std::chrono::milliseconds d) {
    bool full = stoppableWait(stop, d);
    if (!full) ++*cancelledWaits;
    return full;
  };
  startApp();
  ASSERT_TRUE(sim().attach(kClara.deviceID));
  // Once the locked answer shows, the loop is in its wait rather than in a device call.
  ASSERT_TRUE(eventually(
      [&] { return shell->stepText() == "Unlock the iPhone's screen first to pair it"; }));
  auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(sim().detach(kClara.deviceID));
  ASSERT_TRUE(eventually([&] { return *cancelledWaits == 1; }, 1500ms));
  EXPECT_LT(std::chrono::steady_clock::now() - started, 1500ms);
  spin(200ms);
  EXPECT_TRUE(app->devices().empty());
}

TEST_F(WithController, LanguageSwitchReachesARunningInspection) {
  sim().setLatency(3ms);
  startApp();
  ASSERT_TRUE(sim().attach(kAnna.deviceID));
  ASSERT_TRUE(eventually([&] { return inPhase(kAnna, phaseOverview); }));
  auto d = find(kAnna.udid);
  app->inspectDevice(d);
  EXPECT_EQ(shell->busyText(), "Inspecting…");
  ASSERT_TRUE(eventually([&] { return shell->busyText() != "Inspecting…"; }));
  ASSERT_EQ(shell->panel(), Shell::Busy);

  app->setLocale("de");
  ASSERT_EQ(shell->panel(), Shell::Busy);
  EXPECT_EQ(shell->busyText(), QString::fromStdString(d->step("de") + "…"));
  EXPECT_NE(d->step("de"), d->step("en"));
  EXPECT_EQ(shell->windowTitle(), "Velkaro · iPhone-Verwaltung");
  ASSERT_TRUE(eventually([&] { return d->phase == phaseReport; }, 60s));
  spin(20ms);
  ASSERT_TRUE(d->report);
  EXPECT_EQ(d->report->Lang, "de");
}

TEST_F(WithController, RetryAfterAFailedInspectionInspectsAgain) {
  startApp();
  ASSERT_TRUE(sim().attach(kAnna.deviceID));
  ASSERT_TRUE(eventually([&] { return inPhase(kAnna, phaseOverview); }));
  sim().lockdown(kAnna.udid)->setFault(devsim::Fault::NotTLS);
  auto d = find(kAnna.udid);
  app->inspectDevice(d);
  ASSERT_TRUE(eventually([&] { return d->phase == phaseFailed; }));
  EXPECT_FALSE(shell->errorText().isEmpty());

  sim().lockdown(kAnna.udid)->setFault(devsim::Fault::None);
  shell->retry();
  EXPECT_EQ(d->phase, phaseInspecting);
  EXPECT_TRUE(eventually([&] { return d->phase == phaseReport; }, 60s));
}

TEST_F(WithController, ExportWritesWhatTheNameAsksForOnce) {
  struct Opened {
    SaveRequest request;
    std::function<void(std::string)> done;
  };
  std::vector<Opened> dialogs;
  env.saveDialog = [&](const SaveRequest& r, std::function<void(std::string)> done) {
    dialogs.push_back({r, std::move(done)});
  };
  startApp();
  ASSERT_TRUE(sim().attach(kAnna.deviceID));
  ASSERT_TRUE(eventually([&] { return inPhase(kAnna, phaseOverview); }));
  auto d = find(kAnna.udid);
  app->inspectDevice(d);
  ASSERT_TRUE(eventually([&] { return d->phase == phaseReport; }, 60s));
  auto report = d->reportIn("en");
  std::vector<QString> toasts;
  QObject::connect(shell.get(), &Shell::toastShown, [&](const QString& t) { toasts.push_back(t); });

  app->exportReport(report);
  app->exportReport(report);  // while the first dialog is open
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].request.proposedName, proposedFileName(*report, false));
  EXPECT_EQ(dialogs[0].request.textFilter, "Text report");
  EXPECT_EQ(dialogs[0].request.jsonFilter, "JSON (with raw data)");

  std::string path = harness->folder() / "report.JSON";
  dialogs[0].done(path);
  ASSERT_TRUE(eventually([&] { return !toasts.empty(); }));
  EXPECT_EQ(toasts.back().toStdString(), "Exported to " + path);
  std::ifstream in(path);
  EXPECT_EQ(in.get(), '{');

  app->exportReport(report);  // the lock is free again; cancelling shows nothing
  ASSERT_EQ(dialogs.size(), 2u);
  dialogs[1].done("");
  spin(100ms);
  EXPECT_EQ(toasts.size(), 1u);

  app->exportReport(report);
  ASSERT_EQ(dialogs.size(), 3u);
  dialogs[2].done((harness->folder() / "missing" / "r.txt").string());
  ASSERT_TRUE(eventually([&] { return toasts.size() == 2; }));
  EXPECT_TRUE(toasts.back().startsWith("Export failed: ")) << toasts.back().toStdString();
}

TEST_F(WithController, UnreachableMultiplexerThenBack) {
  // The controller dials a link that does not exist yet; making it point at the simulator's
  // socket is the multiplexer coming back.
  std::filesystem::path link = harness->folder() / "usbmuxd-link";
  env.mux.Address = usbmux::addressFrom("unix://" + link.string());
  ASSERT_TRUE(sim().attach(kAnna.deviceID));
  startApp();
  ASSERT_TRUE(eventually([&] { return !shell->muxError().isEmpty(); }));
  EXPECT_TRUE(shell->muxError().contains("usbmuxd-link")) << shell->muxError().toStdString();
  EXPECT_TRUE(app->devices().empty());

  std::filesystem::path target = usbmux::addressFrom(harness->socketAddress()).address;
  std::filesystem::create_symlink(target, link);
  ASSERT_TRUE(eventually([&] { return find(kAnna.udid) != nullptr; }));
  EXPECT_TRUE(shell->muxError().isEmpty());
}

}  // namespace
}  // namespace velkaro::gui::testing
