/*
 * Serialises a Value to XML by recursion: run() puts the prolog and closing tag around the tree,
 * value() dispatches on the held type to a write() overload, and the container overloads call
 * value() again one level deeper. They all append to the one string, out, which is never cleared,
 * so a writer serves a single run. A failure at any level ends the run with an error instead of a
 * partial document. The two entry points differ only in how control characters in strings are
 * treated.
 */
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <concepts>

#include "plistx/base64.h"
#include "plistx/date_text.h"
#include "plistx/plist.h"
#include "plistx/utf.h"

namespace velkaro::plistx {
namespace {

constexpr std::string_view kProlog =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">";

// The characters XML 1.0 allows in a document.
bool isXmlChar(char32_t c) {
  // Besides most control characters this leaves out the surrogates, U+FFFE and U+FFFF. Surrogates
  // cannot come from text(), which validates its input first.
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

class XmlWriter {
 public:
  explicit XmlWriter(bool rawControls) : rawControls(rawControls) {}

  Result<Bytes> run(const Value& v) {
    out.append(kProlog);
    VK_TRY(value(v, 0));
    out.append("</plist>");
    return Bytes(out.begin(), out.end());
  }

 private:
  Result<void> text(std::string_view s) {
    // Must come before the loop, since nextCodePoint reads continuation bytes without checking
    // that they exist.
    if (!isValidUtf8(s)) return fail("string is not valid UTF-8");
    // Start of the run not yet copied to out. For "a<b", the "<" at offset 1 flushes "a" and its
    // escape and moves this to 2; the "b" is copied after the loop.
    std::size_t plainFrom = 0;
    for (std::size_t pos = 0; pos < s.size();) {
      const std::size_t at = pos;
      const char32_t c = nextCodePoint(s, pos);
      std::string_view escape;
      switch (c) {
        case '&':
          escape = "&amp;";
          break;
        case '<':
          escape = "&lt;";
          break;
        case '>':
          escape = "&gt;";
          break;
        case '\r':
          // A literal carriage return would be read back as a newline.
          escape = "&#13;";
          break;
        default:
          // The continue goes to the for loop, past the flush, so the character stays in the
          // pending run and is copied as it is. U+FFFE and U+FFFF are still refused in this mode.
          if (c < 0x20 && rawControls) continue;
          if (!isXmlChar(c))
            return fail(fmt::format("string holds U+{:04X}, which XML cannot carry",
                                    static_cast<std::uint32_t>(c)));
          continue;
      }
      out.append(s.substr(plainFrom, at - plainFrom)).append(escape);
      plainFrom = pos;
    }
    out.append(s.substr(plainFrom));
    return {};
  }

  template <typename T>
  void number(T n) {
    // Large enough for any number written here, which is why ec is not examined: a 64-bit integer
    // takes at most 20 characters and the shortest form of a double at most 24.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
    out.append(buf, end);
  }

  Result<void> value(const Value& v, int depth) {
    // The visitor receives the exact alternative type, so a bool picks its own overload and is not
    // widened to an integer.
    return std::visit([&](const auto& x) { return write(x, depth); }, v.variant());
  }

  Result<void> write(const Null&, int) { return fail("null has no XML form"); }

  Result<void> write(const Dictionary& d, int depth) {
    // Depth counts the containers around this one, so the root has 0 and kMaxDepth nested
    // containers still pass, the same limit the XML reader applies. It also bounds the recursion.
    if (depth >= kMaxDepth) return fail(fmt::format("nesting deeper than {}", kMaxDepth));
    if (d.empty()) {
      out.append("<dict/>");
      return {};
    }
    out.append("<dict>");
    for (const auto& [k, item] : d) {
      out.append("<key>");
      VK_TRY(text(k));
      out.append("</key>");
      VK_TRY(value(item, depth + 1));
    }
    out.append("</dict>");
    return {};
  }

  Result<void> write(const Array& a, int depth) {
    if (depth >= kMaxDepth) return fail(fmt::format("nesting deeper than {}", kMaxDepth));
    if (a.empty()) {
      out.append("<array/>");
      return {};
    }
    out.append("<array>");
    for (const Value& item : a) VK_TRY(value(item, depth + 1));
    out.append("</array>");
    return {};
  }

  Result<void> write(const std::string& s, int) {
    out.append("<string>");
    VK_TRY(text(s));
    out.append("</string>");
    return {};
  }

  Result<void> write(std::int64_t i, int) {
    out.append("<integer>");
    number(i);
    out.append("</integer>");
    return {};
  }

  Result<void> write(std::uint64_t u, int) {
    out.append("<integer>");
    number(u);
    out.append("</integer>");
    return {};
  }

  // XML has one real type; a float is written in its own shortest form (3.85), which reads
  // back as the double nearest to it.
  template <std::floating_point T>
  Result<void> write(T d, int) {
    out.append("<real>");
    // Handled apart because to_chars may put a sign or further detail on a NaN; this way each one
    // is written alike.
    if (std::isnan(d)) {
      out.append("nan");
    } else {
      number(d);  // shortest text that reads back as the same value; "inf" and "-inf" as such
    }
    out.append("</real>");
    return {};
  }

  Result<void> write(bool b, int) {
    out.append(b ? "<true/>" : "<false/>");
    return {};
  }

  Result<void> write(const Bytes& b, int) {
    out.append("<data>");
    appendBase64(out, b);
    out.append("</data>");
    return {};
  }

  Result<void> write(const Date& d, int) {
    out.append("<date>");
    VK_TRY(appendDate(out, d));
    out.append("</date>");
    return {};
  }

  // When true, text() lets characters below U+0020 through raw, except the carriage return, which
  // is escaped in both modes.
  bool rawControls;
  std::string out;
};

}  // namespace

Result<Bytes> encodeXML(const Value& v) { return XmlWriter(false).run(v); }
Result<Bytes> encodeAppleXML(const Value& v) { return XmlWriter(true).run(v); }

}  // namespace velkaro::plistx
