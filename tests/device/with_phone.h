// Test fixture: the simulator's multiplexer in-process (SimulatorTest), with a scripted lockdown
// service on Anna's iPhone. Every test ends with neither the simulator nor the phone having seen a
// protocol error.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <list>

#include "devsim/sample_phones.h"
#include "fake_lockdown.h"
#include "lockdown/client.h"
#include "support/simulator_test.h"
#include "usbmux/conn.h"

namespace velkaro::device::testing {

// Anna's iPhone, attached over USB as DeviceID 1; Ben's phone (DeviceID 3) has no lockdown.
inline constexpr const char* kAnna = devsim::kAnna.udid;
inline constexpr std::int64_t kAnnaID = devsim::kAnna.deviceID;
inline constexpr const char* kBen = devsim::kBen.udid;
inline constexpr std::int64_t kBenID = devsim::kBen.deviceID;

class WithPhone : public test_support::SimulatorTest {
 protected:
  void SetUp() override {
    startSimulator();
    sim().servePort(
        lockdown::kLockdownPort, [this](const devsim::Phone&, Stream& s) { phone.serve(s); },
        kAnna);
  }

  void TearDown() override {
    stopSimulator();  // waits for the connections that still use the phone
    EXPECT_THAT(phone.problems(), ::testing::IsEmpty());
    for (const auto& p : extraPhones) EXPECT_THAT(p.problems(), ::testing::IsEmpty());
  }

  // Stores a record with the multiplexer, as an earlier pairing would have.
  void storeRecord(const usbmux::PairRecord& record) {
    auto saved = usbmux::Dial(mux).value()->SavePairRecord(kAnna, kAnnaID, record);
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
};

}  // namespace velkaro::device::testing
