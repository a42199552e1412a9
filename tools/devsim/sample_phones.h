// The sample phones that tests reach most: their UDIDs and the multiplexer DeviceIDs of their
// USB links in the shipped fixtures.
#pragma once

#include <cstdint>

namespace velkaro::devsim {

struct SamplePhone {
  const char* udid;
  std::int64_t deviceID;
};

// Anna's iPhone 13 and Ben's iPhone 8 (jailbroken) trust any host at once; Clara's iPhone 14 Pro
// is locked, asks to pair, and wants the escrow bag before it starts services.
inline constexpr SamplePhone kAnna{"00008110-001A2B3C4D5E801E", 1};
inline constexpr SamplePhone kBen{"3d2f0c6a9b8e7d1c5f4a3b2e1d0c9b8a7f6e5d4c", 3};
inline constexpr SamplePhone kClara{"00008120-000A1C2E3B4D5F6E", 4};
// Dana's iPhone 15 Pro is in good order; Emil's iPhone 11 has a replaced battery and a rear
// camera that is not its own; Farah's iPhone 12 is a company phone.
inline constexpr SamplePhone kDana{"00008130-0019384C0E12803A", 5};
inline constexpr SamplePhone kEmil{"00008030-001C2D3E4F506A1B", 6};
inline constexpr SamplePhone kFarah{"00008101-000E44A61C92002E", 7};

}  // namespace velkaro::devsim
