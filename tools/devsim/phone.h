// Phone: one simulated device as its fixture folder describes it. phone.json holds who the phone
// is and how it is attached; the files beside it describe what its services answer.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/error.h"
#include "devsim/lockdown_fixture.h"
#include "devsim/service_fixture.h"

namespace velkaro::devsim {

// A change of a link's state at a time after the simulator started.
struct ScheduledChange {
  std::chrono::microseconds after{0};
  bool attach = false;
};

// One way the phone is attached: the multiplexer gives each its own DeviceID.
struct Link {
  std::int64_t deviceId = 0;
  std::string connectionType = "USB";  // "USB" or "Network"
  std::int64_t productId = 0x12a8;     // USB product id of iPhones
  std::int64_t locationId = 0;
  std::int64_t connectionSpeed = 480'000'000;
  std::string networkAddress;  // IPv4 text, for "Network" links
  std::int64_t interfaceIndex = 0;
  bool attachedAtStart = true;
  std::vector<ScheduledChange> schedule;
};

struct Phone {
  std::string udid;
  std::string name;  // DeviceName, e.g. "Anna's iPhone"
  std::string productType;
  std::string productVersion;
  std::string serialNumber;  // the USB serial the multiplexer reports; the UDID when not given
  std::vector<Link> links;
  std::filesystem::path folder;  // where the rest of the phone's fixture files live
  // The phone's lockdown service; null when the fixture has no lockdown folder, and then the
  // phone refuses connections to the lockdown port.
  std::shared_ptr<const LockdownFixture> lockdown;
  // What the phone's device services answer (empty answers when it has no service files).
  std::shared_ptr<const ServiceFixture> services;
};

// Reads <folder>/phone.json, <folder>/lockdown when there is one, and the service files.
// DeviceName, ProductType and ProductVersion come from the lockdown values when phone.json leaves
// them out, and must agree with them when it does not.
Result<Phone> loadPhone(const std::filesystem::path& folder);

// Reads every phone folder below `dir` (sorted by folder name, so the order is stable) and checks
// that no DeviceID is used twice.
Result<std::vector<Phone>> loadPhones(const std::filesystem::path& dir);

}  // namespace velkaro::devsim
