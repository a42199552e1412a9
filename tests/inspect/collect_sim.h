// Test fixture for collection runs: the simulator's sample phones in-process (SimulatorTest),
// paired with this host, and openers that reach them the way the program does (or with short
// deadlines, so that a stalled exchange times out in milliseconds rather than the device link's
// real seconds).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

#include "device/open.h"
#include "device/pair.h"
#include "devsim/sample_phones.h"
#include "inspect/collect/opener.h"
#include "lockdown/errors.h"
#include "lockdown/pairing.h"
#include "support/simulator_test.h"
#include "usbmux/conn.h"

namespace velkaro::inspect::testing {

using devsim::kAnna;
using devsim::kBen;
using devsim::kClara;
using devsim::SamplePhone;

// A stream that cuts every deadline set on it down to `cap` from now.
class ShortDeadlines : public Stream {
 public:
  ShortDeadlines(std::unique_ptr<Stream> inner, Clock::duration cap)
      : inner(std::move(inner)), cap(cap) {}
  Result<std::size_t> readSome(std::span<std::uint8_t> buf) override {
    return inner->readSome(buf);
  }
  Result<void> writeAll(ByteView data) override { return inner->writeAll(data); }
  void setDeadline(Clock::time_point deadline) override {
    inner->setDeadline(std::min(deadline, Clock::now() + cap));
  }
  void clearDeadline() override { inner->clearDeadline(); }
  void close() override { inner->close(); }

 private:
  std::unique_ptr<Stream> inner;
  Clock::duration cap;
};

class WithSampleFixtures : public test_support::SimulatorTest {
 protected:
  // Starts the simulator on `fixtures` (the sample phones unless a test made its own).
  void startOn(const std::filesystem::path& fixtures) { startSimulator(fixtures); }

  // Pairs as the program does: again while the phone is locked or waits for the user.
  void pair(const SamplePhone& p) {
    lockdown::Pairing state;
    for (int attempt = 0; attempt < 10; ++attempt) {
      auto paired = device::Pair(mux, p.deviceID, p.udid, "USB", &state);
      if (paired) return;
      ASSERT_TRUE(is(paired.error(), lockdown::ErrPairingPending) ||
                  is(paired.error(), lockdown::ErrPasswordProtected))
          << paired.error().text();
    }
    FAIL() << "the phone never trusted this host";
  }

  // What the program's callers pass: device::Open for the phone, counted.
  Opener opener(const SamplePhone& p) {
    return [this, p]() {
      ++opens;
      return device::Open(mux, p.deviceID, p.udid, "USB");
    };
  }

  // Like opener, but the lockdown connection gives up on a silent phone after `cap`.
  Opener shortOpener(const SamplePhone& p, Clock::duration cap) {
    return [this, p, cap]() -> Result<std::unique_ptr<lockdown::Client>> {
      ++opens;
      VK_ASSIGN_OR_RETURN(auto conn, usbmux::Dial(mux));
      VK_ASSIGN_OR_RETURN(auto record, conn->ReadPairRecord(p.udid));
      conn->Close();
      VK_ASSIGN_OR_RETURN(auto line, usbmux::ConnectPort(mux, p.deviceID, lockdown::kLockdownPort));
      auto client =
          std::make_unique<lockdown::Client>(std::make_unique<ShortDeadlines>(std::move(line), cap),
                                             usbmux::Device{p.deviceID, p.udid, "USB"}, mux);
      VK_TRY(client->QueryType());
      VK_TRY(client->StartSession(record));
      return client;
    };
  }

  int opens = 0;
};

}  // namespace velkaro::inspect::testing
