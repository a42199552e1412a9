// Test fixture: an in-process simulator serving the first three sample phones, reached through
// USBMUXD_SOCKET_ADDRESS like the real service. Every test ends with no protocol error seen.
// The multiplexer tests pin the device list, so phones added to the samples later stay out.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "devsim/harness.h"
#include "usbmux/settings.h"

namespace velkaro::usbmux::testing {

// Anna's iPhone over USB (1) and the network (2), Ben's (3) and Clara's (4) over USB.
inline constexpr const char* kAnna = "00008110-001A2B3C4D5E801E";
inline constexpr const char* kBen = "3d2f0c6a9b8e7d1c5f4a3b2e1d0c9b8a7f6e5d4c";
inline constexpr const char* kClara = "00008120-000A1C2E3B4D5F6E";

class WithSimulator : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    fixtures = fs::temp_directory_path() /
               ("velkaro-mux-phones-" + std::to_string(::getpid()) + "-" +
                std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::create_directories(fixtures / "phones");
    for (const char* name : {"anna-iphone-13", "ben-iphone-8", "clara-iphone-14-pro"})
      fs::create_directory_symlink(devsim::sampleFixtures() / "phones" / name,
                                   fixtures / "phones" / name);
    auto h = devsim::Harness::start(fixtures);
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
    harness.reset();
    std::error_code ignored;
    std::filesystem::remove_all(fixtures, ignored);
  }
  devsim::Simulator& sim() { return harness->sim(); }

  std::unique_ptr<devsim::Harness> harness;
  std::filesystem::path fixtures;
};

}  // namespace velkaro::usbmux::testing
