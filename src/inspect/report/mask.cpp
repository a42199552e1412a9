#include "inspect/report/mask.h"

#include <algorithm>

namespace velkaro::inspect {
namespace {

constexpr std::string_view kHidden = "***";

// Character counts and cuts follow UTF-8 code points, so a name with accents is not split
// inside a letter; every byte that is not a continuation byte starts a character.
bool startsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }
bool continuation(char c) { return !startsCharacter(c); }

std::size_t characterCount(std::string_view s) {
  std::size_t n = 0;
  for (char c : s) n += startsCharacter(c) ? 1 : 0;
  return n;
}

// The first `n` characters.
std::string_view head(std::string_view s, std::size_t n) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (!startsCharacter(s[i])) continue;
    if (seen == n) return s.substr(0, i);
    ++seen;
  }
  return s;
}

// The last `n` characters, found from the end so a long value is not walked twice.
std::string_view tail(std::string_view s, std::size_t n) {
  if (n == 0) return {};
  std::size_t seen = 0;
  for (std::size_t i = s.size(); i-- > 0;)
    if (startsCharacter(s[i]) && ++seen == n) return s.substr(i);
  return s;
}

bool allDigits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return !s.empty();
}

bool hexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::string serialLike(std::string_view value) {
  const std::size_t count = characterCount(value);
  if (count <= 6) return std::string(kHidden);
  // At most three at each end and never more than half shown in all.
  const std::size_t keep = std::min<std::size_t>(3, count / 4);
  std::string out(head(value, keep));
  out += kHidden;
  out += tail(value, keep);
  return out;
}

// aa:bb:cc:dd:ee:ff (or with "-"): the vendor's three groups and "**" for the device's.
std::string address(std::string_view value) {
  if (value.size() == 17) {
    const char sep = value[2];
    bool shaped = sep == ':' || sep == '-';
    for (std::size_t i = 0; i < value.size() && shaped; ++i)
      shaped = i % 3 == 2 ? value[i] == sep : hexDigit(value[i]);
    if (shaped) {
      std::string out(value.substr(0, 9));
      for (int group = 0; group < 3; ++group) {
        out += "**";
        if (group < 2) out += sep;
      }
      return out;
    }
  }
  // The factory record's bytes in hexadecimal: the first six digits are the vendor's.
  if (value.size() >= 12 && std::ranges::all_of(value, hexDigit))
    return std::string(value.substr(0, 6)) + std::string(kHidden);
  return serialLike(value);
}

// The fourteen digits an IMEI and its MEID share: both show digits 1-3 and 12-14, so together
// they still hide digits 4-11, and the IMEI's check digit is never shown.
std::string equipmentId(std::string_view value, std::size_t length) {
  if (value.size() != length || !std::ranges::all_of(value, hexDigit)) return serialLike(value);
  std::string out(value.substr(0, 3));
  out += kHidden;
  out += value.substr(11, 3);
  if (length == 15) out += '*';
  return out;
}

}  // namespace

std::string maskedForm(IdKind kind, std::string_view value) {
  switch (kind) {
    case IdKind::Address:
      return address(value);
    case IdKind::Imei:
      return allDigits(value) ? equipmentId(value, 15) : serialLike(value);
    case IdKind::Meid:
      return equipmentId(value, 14);
    case IdKind::Ecid:
      // Nobody matches a phone by its chip's number, and its hexadecimal form is also the
      // UDID's second half: no part of it is worth showing.
      return std::string(kHidden);
    default:
      return serialLike(value);
  }
}

std::string present(std::string_view text, bool hide) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  for (;;) {
    const std::size_t at = text.find('\xEE', pos);
    if (at == std::string_view::npos) {
      out += text.substr(pos);
      return out;
    }
    out += text.substr(pos, at - pos);
    const std::string_view rest = text.substr(at);
    if (rest.starts_with(kMarkClose)) {
      pos = at + kMarkClose.size();  // a close without its open
      continue;
    }
    if (!rest.starts_with(kMarkOpen)) {
      // Another character of the same lead byte stays; a lead byte without its character, or a
      // character of the marks' range, becomes U+FFFD.
      const bool whole = rest.size() >= 3 && continuation(rest[1]) && continuation(rest[2]);
      const std::size_t width = whole ? 3 : 1;
      appendWithoutMarkCharacters(out, rest.substr(0, width));
      pos = at + width;
      continue;
    }
    std::size_t start = at + kMarkOpen.size();
    // A kind code that is not known (a damaged stored row) is still masked, as a serial.
    IdKind kind = IdKind::Serial;
    if (start < text.size()) {
      kind = idKindOf(text[start]).value_or(IdKind::Serial);
      ++start;
    }
    const std::size_t close = text.find(kMarkClose, start);
    const std::size_t end = close == std::string_view::npos ? text.size() : close;
    const std::string_view value = text.substr(start, end - start);
    if (hide)
      appendWithoutMarkCharacters(out, maskedForm(kind, value));
    else
      appendWithoutMarkCharacters(out, value);
    pos = close == std::string_view::npos ? text.size() : close + kMarkClose.size();
  }
}

Mask masker(bool hide) {
  return [hide](std::string_view text) { return present(text, hide); };
}

}  // namespace velkaro::inspect
