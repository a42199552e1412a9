#include "inspect/html/escape.h"

#include <fmt/format.h>

#include <cstdint>

#include "base/quote.h"

namespace velkaro::inspect::html {
namespace {

// HTML5 reports noncharacters as parse errors: U+FDD0..U+FDEF and the last two code points of
// every plane.
bool nonCharacter(char32_t cp) { return (cp >= 0xFDD0 && cp <= 0xFDEF) || (cp & 0xFFFE) == 0xFFFE; }

// The length of the UTF-8 sequence whose lead byte is `lead`; plainText leaves only valid ones.
std::size_t sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

char32_t decode(std::string_view s) {
  const auto lead = static_cast<unsigned char>(s[0]);
  char32_t cp = lead & (s.size() == 2 ? 0x1F : s.size() == 3 ? 0x0F : 0x07);
  for (std::size_t k = 1; k < s.size(); ++k)
    cp = cp << 6 | (static_cast<unsigned char>(s[k]) & 0x3F);
  return cp;
}

}  // namespace

std::string escapeText(std::string_view s) {
  const std::string plain = plainText(s);
  std::string out;
  out.reserve(plain.size() + plain.size() / 8);
  for (std::size_t i = 0; i < plain.size();) {
    const auto lead = static_cast<unsigned char>(plain[i]);
    const std::size_t n = std::min(sequenceLength(lead), plain.size() - i);
    if (n > 1) {
      const std::string_view seq(plain.data() + i, n);
      if (const char32_t cp = decode(seq); nonCharacter(cp))
        out += fmt::format("\\u{:04x}", static_cast<std::uint32_t>(cp));
      else
        out.append(seq);
      i += n;
      continue;
    }
    switch (plain[i]) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out.push_back(plain[i]);
    }
    ++i;
  }
  return out;
}

}  // namespace velkaro::inspect::html
