// Test fixture: the simulator with its sample phones in-process, reached by the program's own
// lockdown and device clients through USBMUXD_SOCKET_ADDRESS. Every test ends with the simulator
// having seen no protocol error, so a client that sends anything a phone would not take fails.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include "device/pair.h"
#include "devsim/harness.h"
#include "devsim/sample_phones.h"
#include "lockdown/pairing.h"
#include "usbmux/settings.h"

namespace velkaro::devsim::testing {

using devsim::kAnna;
using devsim::kBen;
using devsim::kClara;
using devsim::SamplePhone;

class WithPhones : public ::testing::Test {
 protected:
  void SetUp() override {
    auto h = Harness::start();
    ASSERT_TRUE(h) << h.error().text();
    harness = std::move(*h);
    ::setenv("USBMUXD_SOCKET_ADDRESS", harness->socketAddress().c_str(), 1);
    usbmux::setSettings({"velkaro", "app.velkaro.inspector"});
  }
  void TearDown() override {
    if (harness) {
      // Stopping first lets the phones finish what the clients left them.
      harness->sim().stop();
      EXPECT_THAT(harness->sim().takeProtocolErrors(), ::testing::IsEmpty());
    }
    harness.reset();
    ::unsetenv("USBMUXD_SOCKET_ADDRESS");
    usbmux::setSettings({});
  }

  Simulator& sim() { return harness->sim(); }
  LockdownService& lockdownOf(const SamplePhone& p) { return *sim().lockdown(p.udid); }

  // Pairs with a phone that trusts at once; the pairing's identity stays in `state`.
  void pair(const SamplePhone& p, lockdown::Pairing& state) {
    auto paired = device::Pair(p.deviceID, p.udid, "USB", &state);
    ASSERT_TRUE(paired) << paired.error().text();
  }

  std::unique_ptr<Harness> harness;
};

}  // namespace velkaro::devsim::testing
