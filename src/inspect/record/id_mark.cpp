#include "inspect/record/id_mark.h"

#include <algorithm>
#include <array>
#include <utility>

#include "plistx/utf.h"

namespace velkaro::inspect {
namespace {

bool lowerContains(std::string_view key, std::string_view word) {
  std::string lower(key);
  std::ranges::transform(lower, lower.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return lower.find(word) != std::string::npos;
}

}  // namespace

std::optional<IdKind> idKindOf(char code) {
  switch (code) {
    case 's':
    case 'p':
    case 'i':
    case 'm':
    case 'u':
    case 'e':
    case 'a':
    case 'c':
    case 'n':
      return static_cast<IdKind>(code);
    default:
      return std::nullopt;
  }
}

std::string markId(IdKind kind, std::string_view value) {
  if (value.empty()) return {};
  std::string out;
  out.reserve(value.size() + 7);
  out += kMarkOpen;
  out += static_cast<char>(kind);
  appendWithoutMarkCharacters(out, value);
  out += kMarkClose;
  return out;
}

void appendWithoutMarkCharacters(std::string& out, std::string_view text) {
  plistx::appendWithoutMarkRange(out, text);
}

std::string withoutMarkCharacters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  appendWithoutMarkCharacters(out, text);
  return out;
}

std::optional<IdKind> idKindOfKey(std::string_view key) {
  static constexpr std::array<std::pair<std::string_view, IdKind>, 33> kKeys = {{
      {"SerialNumber", IdKind::Serial},
      {"MLBSerialNumber", IdKind::Serial},
      {"IOPlatformSerialNumber", IdKind::Serial},
      {"serial-number", IdKind::Serial},
      {"mlb-serial-number", IdKind::Serial},
      {"BasebandSerialNumber", IdKind::Serial},
      {"WirelessBoardSerialNumber", IdKind::Serial},
      {"ChipSerialNo", IdKind::Serial},
      {"SrNm", IdKind::Serial},
      {"MLB#", IdKind::Serial},
      {"UniqueChipID", IdKind::Ecid},
      {"UniqueDeviceID", IdKind::Udid},
      {"UDID", IdKind::Udid},
      {"IOPlatformUUID", IdKind::Udid},
      {"InternationalMobileEquipmentIdentity", IdKind::Imei},
      {"InternationalMobileEquipmentIdentity2", IdKind::Imei},
      {"MobileEquipmentIdentifier", IdKind::Meid},
      {"WiFiAddress", IdKind::Address},
      {"BluetoothAddress", IdKind::Address},
      {"EthernetAddress", IdKind::Address},
      {"WMac", IdKind::Address},
      {"BMac", IdKind::Address},
      {"EMac", IdKind::Address},
      {"Batt", IdKind::PartSerial},
      {"BCMS", IdKind::PartSerial},
      {"FCMS", IdKind::PartSerial},
      {"LCM#", IdKind::PartSerial},
      {"MtSN", IdKind::PartSerial},
      {"NSrN", IdKind::PartSerial},
      {"Panel_ID", IdKind::PartSerial},
      {"Multitouch ID", IdKind::PartSerial},
      {"PhoneNumber", IdKind::Subscriber},
      {"fm-account-masked", IdKind::Account},
  }};
  for (const auto& [name, kind] : kKeys)
    if (name == key) return kind;
  for (std::string_view subscriber :
       {"IntegratedCircuitCardIdentity", "InternationalMobileSubscriberIdentity", "ICCID", "IMSI"})
    if (key.starts_with(subscriber)) return IdKind::Subscriber;
  // Parts name their serials in many ways (BackTeleCameraModuleSerialNumString,
  // coverglass-serial-number, "Serial Number", Serial...).
  if (lowerContains(key, "serial")) return IdKind::PartSerial;
  return std::nullopt;
}

}  // namespace velkaro::inspect
