#include "plistx/utf.h"

namespace velkaro::plistx {

// Hand-written: the standard library has no UTF-8 validator, and ICU's converters would tie the
// codec to a large data library for a few dozen lines.
bool isValidUtf8(std::string_view s) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t len;
    char32_t cp;
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (n - i < len) return false;
    for (std::size_t k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return false;
    if (cp >= 0xD800 && cp <= 0xDFFF) return false;
    i += len;
  }
  return true;
}

char32_t nextCodePoint(std::string_view s, std::size_t& pos) {
  const auto c = static_cast<unsigned char>(s[pos]);
  if (c < 0x80) {
    ++pos;
    return c;
  }
  const std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
  char32_t cp = c & (0x7F >> len);
  for (std::size_t k = 1; k < len; ++k)
    cp = (cp << 6) | (static_cast<unsigned char>(s[pos + k]) & 0x3F);
  pos += len;
  return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string utf16beToUtf8(ByteView units) {
  std::string out;
  out.reserve(units.size());
  const std::size_t count = units.size() / 2;
  for (std::size_t i = 0; i < count; ++i) {
    char32_t u = (char32_t{units[2 * i]} << 8) | units[2 * i + 1];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count) {
      const char32_t low = (char32_t{units[2 * i + 2]} << 8) | units[2 * i + 3];
      if (low >= 0xDC00 && low <= 0xDFFF) {
        appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        ++i;
        continue;
      }
    }
    if ((u >= 0xD800 && u <= 0xDFFF) || (u >= 0xE000 && u <= 0xE0FF)) u = 0xFFFD;
    appendUtf8(out, u);
  }
  return out;
}

void appendWithoutMarkRange(std::string& out, std::string_view text) {
  const auto continuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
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
        out += "\xEF\xBF\xBD";
      else
        out += text.substr(at, 3);
      pos = at + 3;
    } else {
      out += "\xEF\xBF\xBD";  // a lead byte without its character
      pos = at + 1;
    }
  }
}

void replaceMarkRange(std::string& s) {
  // Text without an EE byte, nearly all of it, is left as it is.
  if (s.find('\xEE') == std::string::npos) return;
  std::string out;
  out.reserve(s.size());
  appendWithoutMarkRange(out, s);
  s = std::move(out);
}

std::string singleByteToUtf8(ByteView bytes) {
  std::string_view text = asChars(bytes);
  if (isValidUtf8(text)) {
    std::string out(text);
    replaceMarkRange(out);
    return out;
  }
  std::string out;
  out.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) appendUtf8(out, b);
  return out;
}

std::size_t appendUtf16be(Bytes& out, std::string_view utf8) {
  std::size_t units = 0;
  auto put = [&](char32_t u) {
    out.push_back(static_cast<std::uint8_t>(u >> 8));
    out.push_back(static_cast<std::uint8_t>(u & 0xFF));
    ++units;
  };
  for (std::size_t pos = 0; pos < utf8.size();) {
    const char32_t cp = nextCodePoint(utf8, pos);
    if (cp >= 0x10000) {
      put(0xD800 + ((cp - 0x10000) >> 10));
      put(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      put(cp);
    }
  }
  return units;
}

bool isAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

std::vector<std::string_view> splitCodePoints(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  for (std::size_t i = 1; i <= s.size(); ++i) {
    if (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
    out.push_back(s.substr(start, i - start));
    start = i;
  }
  return out;
}

}  // namespace velkaro::plistx
