// Test fixture: the simulator with its sample phones in-process, reached by the program's own
// lockdown and device clients through USBMUXD_SOCKET_ADDRESS. Every test ends with the simulator
// having seen no protocol error, so a client that sends anything a phone would not take fails.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include "device/pair.h"
#include "devsim/harness.h"
#include "lockdown/pairing.h"
#include "usbmux/settings.h"

namespace velkaro::devsim::testing {

struct SamplePhone {
  const char* udid;
  std::int64_t deviceID;
};

// Anna's iPhone 13 and Ben's iPhone 8 trust any host at once; Clara's iPhone 14 Pro is locked,
// asks to pair, and wants the escrow bag before it starts services.
inline constexpr SamplePhone kAnna{"00008110-001A2B3C4D5E801E", 1};
inline constexpr SamplePhone kBen{"3d2f0c6a9b8e7d1c5f4a3b2e1d0c9b8a7f6e5d4c", 3};
inline constexpr SamplePhone kClara{"00008120-000A1C2E3B4D5F6E", 4};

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
