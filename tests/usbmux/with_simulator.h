// Test fixture: an in-process simulator serving the sample phones, reached through
// USBMUXD_SOCKET_ADDRESS like the real service. Every test ends with no protocol error seen.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include "devsim/harness.h"
#include "usbmux/settings.h"

namespace velkaro::usbmux::testing {

// The sample phones: Anna's iPhone over USB (1) and the network (2), Ben's iPhone over USB (3).
inline constexpr const char* kAnna = "00008110-001A2B3C4D5E801E";
inline constexpr const char* kBen = "3d2f0c6a9b8e7d1c5f4a3b2e1d0c9b8a7f6e5d4c";
inline constexpr const char* kClara = "00008120-000A1C2E3B4D5F6E";

class WithSimulator : public ::testing::Test {
 protected:
  void SetUp() override {
    auto h = devsim::Harness::start();
    ASSERT_TRUE(h) << h.error().text();
    harness = std::move(*h);
    ::setenv("USBMUXD_SOCKET_ADDRESS", harness->socketAddress().c_str(), 1);
    setSettings({"velkaro", "app.velkaro.inspector"});
  }
  void TearDown() override {
    if (harness) {
      EXPECT_THAT(harness->sim().takeProtocolErrors(), ::testing::IsEmpty());
    }
    ::unsetenv("USBMUXD_SOCKET_ADDRESS");
    setSettings({});
  }
  devsim::Simulator& sim() { return harness->sim(); }

  std::unique_ptr<devsim::Harness> harness;
};

}  // namespace velkaro::usbmux::testing
