// Test fixture: the controller against the in-process simulator, with a real Qt event loop on
// the offscreen platform and short waits, and the sample phones all unplugged at the start.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QCoreApplication>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "devsim/harness.h"
#include "devsim/sample_phones.h"
#include "gui/app.h"
#include "gui/shell.h"
#include "usbmux/settings.h"

namespace velkaro::gui::testing {

using namespace std::chrono_literals;

class WithController : public ::testing::Test {
 protected:
  void SetUp() override {
    auto h = devsim::Harness::start();
    ASSERT_TRUE(h) << h.error().text();
    harness = std::move(*h);
    env.mux = usbmux::Settings{usbmux::addressFrom(harness->socketAddress()), "velkaro",
                               "app.velkaro.inspector"};
    for (const auto& p : sim().phones())
      for (const auto& l : p.links) (void)sim().detach(l.deviceId);
    env.muxRetry = 40ms;
    env.relisten = 40ms;
    env.pairingRetry = 20ms;
  }
  void TearDown() override {
    shell.reset();
    app.reset();  // joins the background tasks
    if (harness) harness->sim().stop();
    harness.reset();
  }

  // Points the controller at a multiplexer that is not there.
  void unreachable() { env.mux.Address = usbmux::addressFrom(kNoMultiplexer); }
  static constexpr const char* kNoMultiplexer = "unix:///nonexistent/velkaro-usbmuxd";

  void startApp(std::string lang = "en") {
    app = std::make_unique<App>(std::move(lang), env);
    shell = std::make_unique<Shell>(*app, lightTheme());
    app->startWatching();
  }

  // Runs the event loop until `done` holds; false after `limit`.
  static bool eventually(const std::function<bool()>& done, std::chrono::milliseconds limit = 15s) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }
  // Runs the event loop for `d` whatever happens.
  static void spin(std::chrono::milliseconds d) {
    eventually([] { return false; }, d);
  }

  std::shared_ptr<devState> find(const std::string& udid) const {
    for (const auto& d : app->devices())
      if (d->dev.UDID == udid) return d;
    return nullptr;
  }
  bool inPhase(const devsim::SamplePhone& p, phase ph) {
    auto d = find(p.udid);
    return d && d->phase == ph;
  }

  devsim::Simulator& sim() { return harness->sim(); }

  std::unique_ptr<devsim::Harness> harness;
  Environment env;
  std::unique_ptr<App> app;
  std::unique_ptr<Shell> shell;
};

}  // namespace velkaro::gui::testing
