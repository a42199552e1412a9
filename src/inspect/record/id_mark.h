// Identifier marks: an identifier travels through the report model inside its text, wrapped as
// U+E000, a one-byte kind, the value, U+E001, so every renderer can mask it by kind.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velkaro::inspect {

// What an identifier is, which decides its masked form. The codes are printable ASCII so that
// the text escaping of the outputs leaves a mark whole.
enum class IdKind : char {
  Serial = 's',      // device, logic-board, baseband and wireless-board serial numbers
  PartSerial = 'p',  // a hardware part's serial, the battery's included
  Imei = 'i',
  Meid = 'm',
  Udid = 'u',
  Ecid = 'e',        // decimal or hexadecimal
  Address = 'a',     // Wi-Fi, Bluetooth, cellular hardware address
  Subscriber = 'c',  // ICCID, IMSI, phone number
  Account = 'n',     // an account name the phone reports
};

inline constexpr std::string_view kMarkOpen = "\xEE\x80\x80";   // U+E000
inline constexpr std::string_view kMarkClose = "\xEE\x80\x81";  // U+E001

// The kind a code byte names; none for any other byte.
std::optional<IdKind> idKindOf(char code);

// `value` wrapped as an identifier of `kind`; the empty value stays empty. Mark characters
// inside the value become U+FFFD (withoutMarkCharacters), so no value can end its own mark.
std::string markId(IdKind kind, std::string_view value);

// Text from a phone with the private-use characters U+E000 to U+E0FF replaced by U+FFFD, so
// that it can neither forge nor break a mark.
// Also a lead byte of that range without its character becomes U+FFFD, so that no byte of the
// text can join what follows it into a mark character.
std::string withoutMarkCharacters(std::string_view text);
void appendWithoutMarkCharacters(std::string& out, std::string_view text);

// The kind of identifier a raw key names (SerialNumber, UniqueChipID, WiFiAddress, a part's
// serial key, a factory-record tag...); none for keys that do not hold one.
std::optional<IdKind> idKindOfKey(std::string_view key);

}  // namespace velkaro::inspect
