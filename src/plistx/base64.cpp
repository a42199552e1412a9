// Hand-written: OpenSSL's EVP decoder follows PEM rules (a '-' ends the input, lines are limited),
// and linking libcrypto into the codec for a few lines is not worth it.
#include "plistx/base64.h"

#include <array>

namespace velkaro::plistx {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Sextets run from 0 to 63, so these markers cannot be mistaken for one.
constexpr std::uint8_t kInvalid = 0xFF;
constexpr std::uint8_t kSpace = 0xFE;
constexpr std::uint8_t kPad = 0xFD;

constexpr std::array<std::uint8_t, 256> makeTable() {
  std::array<std::uint8_t, 256> t{};
  // Zero is the sextet of 'A', so unlisted characters must be marked explicitly.
  for (auto& v : t) v = kInvalid;
  for (std::size_t i = 0; i < kAlphabet.size(); ++i)
    t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
  for (unsigned char c : {' ', '\t', '\n', '\r', '\f', '\v'}) t[c] = kSpace;
  t['='] = kPad;
  return t;
}
constexpr auto kTable = makeTable();

}  // namespace

void appendBase64(std::string& out, ByteView data) {
  // The division rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  out.reserve(out.size() + (data.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= data.size(); i += 3) {
    // Three bytes form 24 bits, cut into four sextets from the top. 4D 61 6E gives 19, 22, 5 and
    // 46, written "TWFu".
    const std::uint32_t v =
        (std::uint32_t{data[i]} << 16) | (std::uint32_t{data[i + 1]} << 8) | data[i + 2];
    out.push_back(kAlphabet[v >> 18]);
    out.push_back(kAlphabet[(v >> 12) & 0x3F]);
    out.push_back(kAlphabet[(v >> 6) & 0x3F]);
    out.push_back(kAlphabet[v & 0x3F]);
  }
  const std::size_t rest = data.size() - i;
  if (rest == 0) return;
  // The missing low bytes count as zero. A lone 4D gives sextets 19 and 16 and then two pads,
  // "TQ==".
  std::uint32_t v = std::uint32_t{data[i]} << 16;
  if (rest == 2) v |= std::uint32_t{data[i + 1]} << 8;
  out.push_back(kAlphabet[v >> 18]);
  out.push_back(kAlphabet[(v >> 12) & 0x3F]);
  out.push_back(rest == 2 ? kAlphabet[(v >> 6) & 0x3F] : '=');
  out.push_back('=');
}

Result<Bytes> decodeBase64(std::string_view text) {
  Bytes out;
  out.reserve(text.size() / 4 * 3);
  std::uint32_t acc = 0;
  int have = 0;  // sextets in acc
  int pads = 0;
  for (char ch : text) {
    const std::uint8_t v = kTable[static_cast<unsigned char>(ch)];
    if (v == kSpace) continue;
    if (v == kInvalid) return fail("invalid base64 character");
    if (v == kPad) {
      ++pads;
      continue;
    }
    // Pads are only counted in the loop, so whitespace may stand between them, but no further
    // sextet may follow.
    if (pads > 0) return fail("invalid base64: data after padding");
    acc = (acc << 6) | v;
    if (++have == 4) {
      out.push_back(static_cast<std::uint8_t>(acc >> 16));
      out.push_back(static_cast<std::uint8_t>(acc >> 8));
      out.push_back(static_cast<std::uint8_t>(acc));
      acc = 0;
      have = 0;
    }
  }
  // One leftover sextet holds 6 bits, too few for a byte.
  if (have == 1) return fail("invalid base64: truncated group");
  // Padding may be left out, but if present it must complete the last group: "TQ" and "TQ==" pass,
  // while "TQ=" fails, as do pads after a full group.
  if (pads > 0 && (have == 0 || have + pads != 4)) return fail("invalid base64 padding");
  if (have == 2) {
    // Two sextets hold 12 bits, of which the top 8 are the byte: "TQ" leaves 1232 in acc, and 1232
    // >> 4 is 4D.
    out.push_back(static_cast<std::uint8_t>(acc >> 4));
  } else if (have == 3) {
    // Three sextets hold 18 bits: two bytes, with the lowest 2 bits dropped.
    out.push_back(static_cast<std::uint8_t>(acc >> 10));
    out.push_back(static_cast<std::uint8_t>(acc >> 2));
  }
  return out;
}

}  // namespace velkaro::plistx
