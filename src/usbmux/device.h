// Devices as the multiplexer reports them, and the attach/detach notices of a subscription.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plistx/value.h"

namespace velkaro::usbmux {

struct Device {
  std::int64_t DeviceID = 0;   // the multiplexer's handle for Connect and SavePairRecord
  std::string UDID;            // the device's unique identifier
  std::string ConnectionType;  // "USB" for a cable; other kinds are kept as they come

  bool operator==(const Device&) const = default;
};

struct Event {
  bool Attached = false;  // false for a detach
  // On a detach only DeviceID is filled.
  ::velkaro::usbmux::Device Device;

  bool operator==(const Event&) const = default;
};

// One entry of a device list or one "Attached" notice.
Device parseDevice(const plistx::Dictionary& entry);

// The "DeviceList" value of a reply: USB devices first, then the rest, each group in the
// service's order; entries that are no dictionary or have no UDID are dropped.
std::vector<Device> parseDeviceList(const plistx::Value* list);

}  // namespace velkaro::usbmux
