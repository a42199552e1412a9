// ReadBasic: what a device tells without pairing (name, model, iOS version, class), read on a
// short-lived lockdown connection.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/error.h"
#include "usbmux/settings.h"

namespace velkaro::device {

// Empty fields were not read.
struct Basic {
  std::string DeviceName;
  std::string ProductType;
  std::string ProductVersion;
  std::string DeviceClass;
};

// Fails only when the lockdown service cannot be reached; values the device does not give stay
// empty.
Result<Basic> ReadBasic(const usbmux::Settings& mux, std::int64_t deviceID, std::string_view udid,
                        std::string_view connectionType);

}  // namespace velkaro::device
