// Find: the fields of an IORegistry answer whose names look like serial numbers or factory
// configuration, each with its path of entry names and keys.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "plistx/value.h"

namespace velkaro::probe {

struct Hit {
  std::string Path;   // "/AppleSmartBattery/BatterySerialNumber"
  std::string Value;  // the value's display text
};

// Case-insensitive, anywhere in the name.
bool LooksSerialLike(std::string_view fieldName);

std::vector<Hit> Find(const plistx::Value& v);

}  // namespace velkaro::probe
