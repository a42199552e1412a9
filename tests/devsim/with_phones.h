// Test fixture: the simulator with its sample phones in-process, reached by the program's own
// lockdown and device clients through the fixture's multiplexer settings (`mux`).
#pragma once

#include "device/pair.h"
#include "devsim/sample_phones.h"
#include "lockdown/pairing.h"
#include "support/simulator_test.h"

namespace velkaro::devsim::testing {

using devsim::kAnna;
using devsim::kBen;
using devsim::kClara;
using devsim::SamplePhone;

class WithPhones : public test_support::SimulatorTest {
 protected:
  LockdownService& lockdownOf(const SamplePhone& p) { return *sim().lockdown(p.udid); }

  // Pairs with a phone that trusts at once; the pairing's identity stays in `state`.
  void pair(const SamplePhone& p, lockdown::Pairing& state) {
    auto paired = device::Pair(mux, p.deviceID, p.udid, "USB", &state);
    ASSERT_TRUE(paired) << paired.error().text();
  }
};

}  // namespace velkaro::devsim::testing
