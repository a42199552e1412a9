#include "inspect/analysis/identifiers.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "inspect/record/format_value.h"
#include "plistx/plist.h"

namespace velkaro::inspect {
namespace {

constexpr std::array<std::string_view, 9> kIdentifierKeys = {
    "SerialNumber",
    "MLBSerialNumber",
    "UniqueChipID",
    "UniqueDeviceID",
    "InternationalMobileEquipmentIdentity",
    "InternationalMobileEquipmentIdentity2",
    "WiFiAddress",
    "BluetoothAddress",
    "EthernetAddress",
};

}  // namespace

std::vector<std::string> Identifiers(const Report& r) {
  std::vector<std::string> out;
  // Reports hold a handful of identifiers, so a linear look-up beats a set.
  const auto add = [&out](const std::string& text) {
    if (!text.empty() && std::ranges::find(out, text) == out.end()) out.push_back(text);
  };
  add(r.UDID);
  add(r.Summary.Serial);
  add(r.Summary.IMEI);
  for (const RawGroup& g : r.Raw) {
    if (g.Source != "lockdown") continue;
    for (const Field& item : g.Items)
      if (std::ranges::find(kIdentifierKeys, item.Label) != kIdentifierKeys.end()) add(item.Value);
  }
  for (const Check& c : r.Checks) {
    if (c.Factory.ID) add(c.Factory.Value);
    if (c.Read.ID) add(c.Read.Value);
  }
  return out;
}

std::vector<std::string> Identifiers(const RawData& raw) {
  std::vector<std::string> out;
  const auto add = [&out](const std::string& text) {
    if (!text.empty() && std::ranges::find(out, text) == out.end()) out.push_back(text);
  };
  add(raw.UDID);
  for (std::string_view key : kIdentifierKeys)
    if (const plistx::Value* v = plistx::find(raw.Root, key)) add(FormatValue(*v));
  return out;
}

}  // namespace velkaro::inspect
