// Test fixture: the simulator serving the first three sample phones, reached through the
// settings the tests pass to the client like the real service. The multiplexer tests pin the
// device list, so phones added to the samples later stay out.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "devsim/sample_phones.h"
#include "support/simulator_test.h"

namespace velkaro::usbmux::testing {

// Anna's iPhone over USB (1) and the network (2), Ben's (3) and Clara's (4) over USB.
inline constexpr const char* kAnna = devsim::kAnna.udid;
inline constexpr const char* kBen = devsim::kBen.udid;
inline constexpr const char* kClara = devsim::kClara.udid;

class WithSimulator : public test_support::SimulatorTest {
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
    startSimulator(fixtures);
  }

  void TearDown() override {
    stopSimulator();
    std::error_code ignored;
    std::filesystem::remove_all(fixtures, ignored);
  }

  std::filesystem::path fixtures;
};

}  // namespace velkaro::usbmux::testing
