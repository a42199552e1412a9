/*
 * Makes text printable in one pass: bytes below 0x80 are copied or escaped singly, while higher
 * ones are first checked as a whole UTF-8 sequence. plainText also decodes each valid sequence, to
 * escape characters that are invisible but change the display; quoted copies valid sequences
 * unchanged and adds the surrounding quotes. Both treat an invalid sequence the same way, escaping
 * its first byte and resuming at the next.
 */
#include "base/quote.h"

#include <fmt/format.h>

#include <cstdint>

namespace velkaro {
namespace {

// Length of the valid UTF-8 sequence starting at s[i], or 0 when it is not one.
std::size_t utf8Length(std::string_view s, std::size_t i) {
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = at(i);
  std::size_t n = 0;
  char32_t cp = 0;
  // Continuation bytes (0x80 to 0xBF) cannot lead, and 0xC0 and 0xC1 could only begin overlong
  // forms. ASCII gives 0 too, so callers handle it before asking. The mask keeps the payload bits:
  // C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3;
    cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4;
    cp = lead & 0x07;
  } else {
    return 0;
  }
  // Also keeps the loop below inside s when the text ends in mid-sequence.
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((at(i + k) & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (at(i + k) & 0x3F);
  }
  // E0 80 AF would decode to 0x2F, a three-byte spelling of '/', and is refused as overlong. F4 90
  // 80 80 gives 0x110000, past the last code point.
  const bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
  const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
  if (overlong || surrogate || cp > 0x10FFFF) return 0;
  return n;
}

// The code point of the valid `n`-byte UTF-8 sequence at s[i].
char32_t decode(std::string_view s, std::size_t i, std::size_t n) {
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  if (n == 1) return at(i);
  char32_t cp = at(i) & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
  for (std::size_t k = 1; k < n; ++k) cp = cp << 6 | (at(i + k) & 0x3F);
  return cp;
}

// C1 controls, the line and paragraph separators and the characters with the Unicode
// Bidi_Control property (the marks, embeddings, overrides and isolates).
bool hiddenFormat(char32_t cp) {
  return (cp >= 0x80 && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029 || cp == 0x061C ||
         cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) ||
         (cp >= 0x2066 && cp <= 0x2069);
}

}  // namespace

std::string plainText(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    // char may be signed; without the cast, bytes from 0x80 up could compare as negative.
    const auto u = static_cast<unsigned char>(s[i]);
    if (u >= 0x80) {
      const std::size_t n = utf8Length(s, i);
      if (n == 0) {
        out += fmt::format("\\x{:02x}", u);
        // Just one byte is skipped, so valid text right after a stray byte is still recognised.
        ++i;
        continue;
      }
      if (const char32_t cp = decode(s, i, n); hiddenFormat(cp))
        out += fmt::format("\\u{:04x}", static_cast<std::uint32_t>(cp));
      else
        out.append(s.substr(i, n));
      i += n;
      continue;
    }
    if (u == '\n') {
      out += "\\n";
    } else if (u == '\r') {
      out += "\\r";
    } else if (u == '\t') {
      out += "\\t";
    } else if (u < 0x20 || u == 0x7F) {
      out += fmt::format("\\x{:02x}", u);
    } else {
      out.push_back(static_cast<char>(u));
    }
    ++i;
  }
  return out;
}

std::string quoted(std::string_view s) {
  std::string out = "\"";
  for (std::size_t i = 0; i < s.size();) {
    const char c = s[i];
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80) {
      if (std::size_t n = utf8Length(s, i)) {
        out.append(s.substr(i, n));
        i += n;
      } else {
        out += fmt::format("\\x{:02x}", u);
        ++i;
      }
      continue;
    }
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (u < 0x20 || u == 0x7F) {
      out += fmt::format("\\x{:02x}", u);
    } else {
      out.push_back(c);
    }
    ++i;
  }
  out.push_back('"');
  return out;
}

}  // namespace velkaro
