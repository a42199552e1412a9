// SimulatorTest: the one fixture that starts the device simulator in-process for a test, on a
// Unix socket in a folder of its own, and gives the code under test its address through
// usbmux::Settings (`mux`), never through the process environment, so simulators of several
// tests could run side by side. Every test ends with the simulator having seen no protocol
// error, so a client that sends anything a phone would not take fails.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "devsim/client_settings.h"
#include "devsim/harness.h"
#include "usbmux/settings.h"

namespace velkaro::test_support {

class SimulatorTest : public ::testing::Test {
 protected:
  void SetUp() override { startSimulator(); }
  void TearDown() override { stopSimulator(); }

  // Starts the simulator on the phones under `fixtures`/phones. A fixture that wants other
  // phones calls this from its own SetUp instead of SimulatorTest::SetUp.
  void startSimulator(const std::filesystem::path& fixtures = devsim::sampleFixtures()) {
    auto h = devsim::Harness::start(fixtures);
    ASSERT_TRUE(h) << h.error().text();
    harness = std::move(*h);
    mux = devsim::clientOf(*harness);
  }

  // Stopping first lets the phones finish what the clients left them; then every protocol
  // error the simulator saw fails the test.
  void stopSimulator() {
    if (!harness) return;
    harness->sim().stop();
    for (const auto& problem : harness->sim().takeProtocolErrors())
      ADD_FAILURE() << "simulator saw a protocol error: " << problem;
    harness.reset();
  }

  devsim::Simulator& sim() { return harness->sim(); }

  std::unique_ptr<devsim::Harness> harness;
  usbmux::Settings mux;  // reaches this test's simulator, with the program's identity
};

}  // namespace velkaro::test_support
