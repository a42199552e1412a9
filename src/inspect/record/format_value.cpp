#include "inspect/record/format_value.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <type_traits>

#include "inspect/record/id_mark.h"
#include "plistx/date_text.h"
#include "plistx/plist.h"

namespace velkaro::inspect {
namespace {

constexpr std::size_t kHexDataLimit = 24;
constexpr std::string_view kEllipsis = "…";

bool startsCodePoint(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

std::size_t codePoints(std::string_view s) {
  std::size_t n = 0;
  for (char c : s) n += startsCodePoint(c) ? 1 : 0;
  return n;
}

void appendHex(std::string& out, ByteView bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  for (std::uint8_t b : bytes) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 0xF]);
  }
}

std::string dataText(const plistx::Value& v, const Bytes& b) {
  if (auto text = plistx::String(v); text && !text->empty()) return *text;
  std::string out;
  if (b.size() <= kHexDataLimit) {
    appendHex(out, b);
    return out;
  }
  appendHex(out, ByteView(b).first(kHexDataLimit));
  out += fmt::format("… ({} B)", b.size());
  return out;
}

// Shortest round-trip digits in the real's own precision; plain notation for decimal exponents
// -4 to 5, exponent notation (sign, at least two digits) outside, as people read device figures.
template <std::floating_point T>
std::string realText(T d) {
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d > 0 ? "+Inf" : "-Inf";
  char buf[64];
  auto sci = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
  std::string_view text(buf, sci.ptr);
  std::string_view exp = text.substr(text.find('e') + 1);
  if (exp.front() == '+') exp.remove_prefix(1);
  int exponent = 0;
  std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
  if (exponent < -4 || exponent > 5) return std::string(text);
  auto fixed = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
  return std::string(buf, fixed.ptr);
}

std::string dateText(plistx::Date d) {
  std::string out;
  if (plistx::appendDate(out, d)) return out;
  // Beyond what RFC 3339 can write: the stored number itself still says what the device sent.
  return realText(d.secondsSince2001);
}

// Appends the parts of a container until its text is known to exceed the limit; what comes
// after would be cut anyway, and stopping keeps huge registry trees cheap to format.
class ContainerText {
 public:
  explicit ContainerText(char open) { text.push_back(open); }
  bool full() const { return count > kContainerTextLimit; }
  void add(std::string_view part) {
    if (full()) return;
    text += part;
    count += codePoints(part);
  }
  std::string finish(char close) {
    add(std::string_view(&close, 1));
    return cutText(text, kContainerTextLimit);
  }

 private:
  std::string text;
  std::size_t count = 1;
};

std::string containerText(const plistx::Array& a, bool markIds) {
  ContainerText out('[');
  for (std::size_t i = 0; i < a.size() && !out.full(); ++i) {
    if (i > 0) out.add(", ");
    out.add(FormatValue(a[i], markIds));
  }
  return out.finish(']');
}

std::string containerText(const plistx::Dictionary& d, bool markIds) {
  ContainerText out('{');
  bool first = true;
  for (const auto& [key, value] : d) {
    if (out.full()) break;
    if (!first) out.add(", ");
    first = false;
    out.add(key);
    out.add(": ");
    out.add(markIds ? FormatMarked(key, value) : FormatValue(value));
  }
  return out.finish('}');
}

}  // namespace

std::string cutText(std::string_view text, std::size_t limit) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!startsCodePoint(text[i])) continue;
    if (seen == limit) return std::string(text.substr(0, i)) + std::string(kEllipsis);
    ++seen;
  }
  return std::string(text);
}

std::string FormatValue(const plistx::Value& v) { return FormatValue(v, false); }

std::string FormatMarked(std::string_view key, const plistx::Value& v) {
  // A container under an identifier's key is marked whole, so a cut cannot leave part of it out.
  if (const auto kind = idKindOfKey(key)) return markId(*kind, FormatValue(v, false));
  return FormatValue(v, true);
}

std::string FormatValue(const plistx::Value& v, bool markIds) {
  return std::visit(
      [&v, markIds](const auto& x) -> std::string {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, plistx::Null>)
          return "";
        else if constexpr (std::is_same_v<T, std::string>)
          return x;
        else if constexpr (std::is_same_v<T, Bytes>)
          return dataText(v, x);
        else if constexpr (std::is_same_v<T, bool>)
          return x ? "true" : "false";
        else if constexpr (std::is_same_v<T, std::int64_t>)
          return std::to_string(x);
        // Wide unsigned values are read as signed, as every other device number is.
        else if constexpr (std::is_same_v<T, std::uint64_t>)
          return std::to_string(static_cast<std::int64_t>(x));
        else if constexpr (std::is_floating_point_v<T>)
          return realText(x);
        else if constexpr (std::is_same_v<T, plistx::Date>)
          return dateText(x);
        else
          return containerText(x, markIds);
      },
      v.variant());
}

}  // namespace velkaro::inspect
