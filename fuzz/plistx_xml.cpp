// XML property lists arrive from devices and from pair records other tools stored: any bytes must
// give a value or an error, never a crash, a hang or unbounded memory. What the reader accepts is
// a property list as Apple writes it: the Apple-style writer always writes it and reading that
// back gives the same value. The strict writer refuses only what its documentation says XML
// cannot carry, and round-trips everything else.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "plistx/utf.h"
#include "plistx/xml_reader.h"
#include "plistx_roundtrip.h"

namespace {

using namespace velkaro::plistx;

bool isXmlChar(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || c >= 0x10000;
}

bool textHasNoStrictForm(std::string_view s) {
  if (!isValidUtf8(s)) return true;
  for (std::size_t pos = 0; pos < s.size();)
    if (!isXmlChar(nextCodePoint(s, pos))) return true;
  return false;
}

// The reasons encodeXML documents for refusing a value.
bool hasNoStrictForm(const Value& v, int depth) {
  if (v.isNull()) return true;
  if (const auto* s = v.get<std::string>()) return textHasNoStrictForm(*s);
  if (const auto* d = v.get<Date>()) {
    // 0000-01-01 and 10000-01-01 as seconds since 2001.
    const double secs = std::floor(d->secondsSince2001);
    return !(secs >= -63145526400.0 && secs < 252423993600.0);
  }
  if (const auto* a = v.get<Array>()) {
    if (depth >= kMaxDepth) return true;
    for (const Value& item : *a)
      if (hasNoStrictForm(item, depth + 1)) return true;
  }
  if (const auto* dict = v.get<Dictionary>()) {
    if (depth >= kMaxDepth) return true;
    for (const auto& [k, item] : *dict)
      if (textHasNoStrictForm(k) || hasNoStrictForm(item, depth + 1)) return true;
  }
  return false;
}

// Equal as XML carries values: dates to the whole second, and a NaN equals a NaN.
bool sameInXml(const Value& a, const Value& b) {
  if (a.variant().index() != b.variant().index()) return false;
  if (const auto* d = a.get<Date>())
    return std::floor(d->secondsSince2001) == std::floor(b.get<Date>()->secondsSince2001);
  if (const auto* r = a.get<double>()) {
    const double s = *b.get<double>();
    return *r == s || (std::isnan(*r) && std::isnan(s));
  }
  if (const auto* x = a.get<Array>()) {
    const Array& y = *b.get<Array>();
    if (x->size() != y.size()) return false;
    for (std::size_t i = 0; i < x->size(); ++i)
      if (!sameInXml((*x)[i], y[i])) return false;
    return true;
  }
  if (const auto* x = a.get<Dictionary>()) {
    const Dictionary& y = *b.get<Dictionary>();
    if (x->size() != y.size()) return false;
    for (auto i = x->begin(), j = y.begin(); i != x->end(); ++i, ++j)
      if (i->first != j->first || !sameInXml(i->second, j->second)) return false;
    return true;
  }
  return a == b;
}

void checkReadsBack(const Value& v, const velkaro::Bytes& written) {
  auto back = parseXML(written);
  if (!back || !sameInXml(v, *back)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto v = parseXML({data, size});
  if (!v) return 0;
  auto apple = encodeAppleXML(*v);
  if (!apple) std::abort();
  checkReadsBack(*v, *apple);
  auto strict = encodeXML(*v);
  if (strict.has_value() == hasNoStrictForm(*v, 0)) std::abort();
  if (strict) checkReadsBack(*v, *strict);
  fuzzing::checkRoundTrip(*v);
  return 0;
}
