#include "inspect/record/id_mark.h"

#include <algorithm>
#include <array>
#include <utility>

namespace velkaro::inspect {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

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
  for (std::size_t pos = 0;;) {
    const std::size_t at = text.find('\xEE', pos);
    if (at == std::string_view::npos) {
      out += text.substr(pos);
      return;
    }
    out += text.substr(pos, at - pos);
    if (at + 2 < text.size() && continuation(text[at + 1]) && continuation(text[at + 2])) {
      // U+E000 to U+E0FF are EE 80 80 to EE 83 BF.
      if ((static_cast<unsigned char>(text[at + 1]) & 0xFC) == 0x80)
        out += kReplacement;
      else
        out += text.substr(at, 3);
      pos = at + 3;
    } else {
      out += kReplacement;  // a lead byte without its character
      pos = at + 1;
    }
  }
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
