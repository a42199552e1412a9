// What the probe asks: the part-related keys (of lockdown and MobileGestalt alike) and the series
// of IORegistry queries, with the text form that names each query in the dump and its summary.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "plistx/value.h"

namespace velkaro::probe {

struct Query {
  std::string Plane;
  std::string Name;
  std::string Class;

  // "plane=IODeviceTree name=chosen", "class=AppleSmartBattery": the non-empty fields only.
  std::string String() const;
  // The relay's IORegistry request, with only the non-empty fields.
  plistx::Dictionary Request() const;

  bool operator==(const Query&) const = default;
};

// The 50 keys, in the order they are asked.
std::span<const std::string> Keys();
// The 69 queries, in the order they are sent.
std::span<const Query> Queries();

}  // namespace velkaro::probe
