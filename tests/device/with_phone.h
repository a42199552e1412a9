// Test fixture: the simulator's multiplexer in-process, reached through USBMUXD_SOCKET_ADDRESS,
// with a scripted lockdown service on Anna's iPhone. Every test ends with neither the simulator
// nor the phone having seen a protocol error.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <list>

#include "devsim/harness.h"
#include "fake_lockdown.h"
#include "lockdown/client.h"
#include "usbmux/conn.h"
#include "usbmux/settings.h"

namespace velkaro::device::testing {

// Anna's iPhone, attached over USB as DeviceID 1; Ben's phone (DeviceID 3) has no lockdown.
inline constexpr const char* kAnna = "00008110-001A2B3C4D5E801E";
inline constexpr std::int64_t kAnnaID = 1;
inline constexpr const char* kBen = "3d2f0c6a9b8e7d1c5f4a3b2e1d0c9b8a7f6e5d4c";
inline constexpr std::int64_t kBenID = 3;

class WithPhone : public ::testing::Test {
 protected:
  void SetUp() override {
    auto h = devsim::Harness::start();
    ASSERT_TRUE(h) << h.error().text();
    harness = std::move(*h);
    ::setenv("USBMUXD_SOCKET_ADDRESS", harness->socketAddress().c_str(), 1);
    usbmux::setSettings({"velkaro", "app.velkaro.inspector"});
    sim().servePort(
        lockdown::kLockdownPort, [this](const devsim::Phone&, Stream& s) { phone.serve(s); },
        kAnna);
  }
  void TearDown() override {
    if (harness) {
      EXPECT_THAT(harness->sim().takeProtocolErrors(), ::testing::IsEmpty());
      harness.reset();  // waits for the connections that still use the phone
    }
    EXPECT_THAT(phone.problems(), ::testing::IsEmpty());
    for (const auto& p : extraPhones) EXPECT_THAT(p.problems(), ::testing::IsEmpty());
    ::unsetenv("USBMUXD_SOCKET_ADDRESS");
    usbmux::setSettings({});
  }

  devsim::Simulator& sim() { return harness->sim(); }

  // Stores a record with the multiplexer, as an earlier pairing would have.
  void storeRecord(const usbmux::PairRecord& record) {
    auto saved = usbmux::Dial().value()->SavePairRecord(kAnna, kAnnaID, record);
    ASSERT_TRUE(saved) << saved.error().text();
  }

  // Serves the lockdown port with a phone that lives until the simulator is gone.
  lockdown::testing::FakeLockdown& newPhone() {
    lockdown::testing::FakeLockdown& p = extraPhones.emplace_back();
    sim().servePort(
        lockdown::kLockdownPort, [&p](const devsim::Phone&, Stream& s) { p.serve(s); }, kAnna);
    return p;
  }

  lockdown::testing::FakeLockdown phone;
  std::list<lockdown::testing::FakeLockdown> extraPhones;
  std::unique_ptr<devsim::Harness> harness;
};

}  // namespace velkaro::device::testing
