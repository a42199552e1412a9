#include "inspect/report/json_writer.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace velkaro::inspect {
namespace {

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence at s[i], or 0 when the bytes there are not one (no
// overlong forms, no surrogates, nothing above U+10FFFF).
std::size_t sequenceLength(std::string_view s, std::size_t i) {
  const auto at = [&](std::size_t k) -> unsigned char {
    return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0;
  };
  const unsigned char b = at(0);
  if (b < 0x80) return 1;
  if (b >= 0xC2 && b <= 0xDF) return continuation(at(1)) ? 2 : 0;
  if (b >= 0xE0 && b <= 0xEF) {
    const unsigned char lo = b == 0xE0 ? 0xA0 : 0x80;
    const unsigned char hi = b == 0xED ? 0x9F : 0xBF;
    return at(1) >= lo && at(1) <= hi && continuation(at(2)) ? 3 : 0;
  }
  if (b >= 0xF0 && b <= 0xF4) {
    const unsigned char lo = b == 0xF0 ? 0x90 : 0x80;
    const unsigned char hi = b == 0xF4 ? 0x8F : 0xBF;
    return at(1) >= lo && at(1) <= hi && continuation(at(2)) && continuation(at(3)) ? 4 : 0;
  }
  return 0;
}

}  // namespace

void appendJsonString(std::string& out, std::string_view s) {
  out += '"';
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      const std::size_t n = sequenceLength(s, i);
      if (n == 0) {
        out += "\\ufffd";
        ++i;
      } else if (n == 3 && c == 0xE2 && static_cast<unsigned char>(s[i + 1]) == 0x80 &&
                 (static_cast<unsigned char>(s[i + 2]) == 0xA8 ||
                  static_cast<unsigned char>(s[i + 2]) == 0xA9)) {
        // U+2028 and U+2029 end lines in JavaScript, where reports may be pasted as literals.
        out += static_cast<unsigned char>(s[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
        i += n;
      } else {
        out.append(s.substr(i, n));
        i += n;
      }
      continue;
    }
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      // Escaped so that a report embedded in HTML cannot open or close a tag or an entity.
      case '<':
        out += "\\u003c";
        break;
      case '>':
        out += "\\u003e";
        break;
      case '&':
        out += "\\u0026";
        break;
      default:
        if (c < 0x20)
          out += fmt::format("\\u{:04x}", c);
        else
          out += static_cast<char>(c);
    }
    ++i;
  }
  out += '"';
}

std::optional<std::string> jsonNumber(double d) {
  if (!std::isfinite(d)) return std::nullopt;
  const double magnitude = std::fabs(d);
  const bool exponent = magnitude != 0 && (magnitude < 1e-6 || magnitude >= 1e21);
  char buf[64];
  const auto res =
      std::to_chars(buf, buf + sizeof buf, d,
                    exponent ? std::chars_format::scientific : std::chars_format::fixed);
  std::string text(buf, res.ptr);
  // to_chars pads the exponent to two digits (1e-07); the short form 1e-7 is the usual JSON one.
  if (const auto e = text.find("e-0"); e != std::string::npos) text.erase(e + 2, 1);
  return text;
}

void JsonWriter::beforeValue() {
  if (afterKey) {
    afterKey = false;
    return;
  }
  if (counts.empty()) return;
  if (counts.back()++ > 0) out += ',';
  out += '\n';
  out.append(2 * counts.size(), ' ');
}

void JsonWriter::open(char bracket) {
  beforeValue();
  out += bracket;
  counts.push_back(0);
}

void JsonWriter::close(char bracket) {
  const bool empty = counts.back() == 0;
  counts.pop_back();
  if (!empty) {
    out += '\n';
    out.append(2 * counts.size(), ' ');
  }
  out += bracket;
}

void JsonWriter::beginObject() { open('{'); }
void JsonWriter::endObject() { close('}'); }
void JsonWriter::beginArray() { open('['); }
void JsonWriter::endArray() { close(']'); }

void JsonWriter::key(std::string_view name) {
  beforeValue();
  appendJsonString(out, name);
  out += ": ";
  afterKey = true;
}

void JsonWriter::string(std::string_view s) {
  beforeValue();
  appendJsonString(out, s);
}

void JsonWriter::integer(std::int64_t n) {
  beforeValue();
  out += fmt::format("{}", n);
}

void JsonWriter::boolean(bool b) {
  beforeValue();
  out += b ? "true" : "false";
}

void JsonWriter::null() {
  beforeValue();
  out += "null";
}

void JsonWriter::number(double d) {
  beforeValue();
  if (auto text = jsonNumber(d)) {
    out += *text;
    return;
  }
  if (!err) err = Error(fmt::format("json: unsupported value: {}", d));
  out += "null";
}

Result<std::string> JsonWriter::finish() && {
  if (err) return fail(*err);
  return std::move(out);
}

}  // namespace velkaro::inspect
