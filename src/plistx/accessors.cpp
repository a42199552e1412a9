#include <limits>

#include "plistx/plist.h"
#include "plistx/utf.h"

namespace velkaro::plistx {
namespace {

// Device data fields often hold C strings: text padded with NULs, readable once trimmed.
std::optional<std::string> textOfData(const Bytes& b) {
  std::string_view s = asChars(b);
  while (!s.empty() && s.back() == '\0') s.remove_suffix(1);
  if (!isValidUtf8(s)) return std::nullopt;
  for (char c : s)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return std::nullopt;
  std::string out(s);
  replaceMarkRange(out);
  return out;
}

constexpr double kTwoTo63 = 9223372036854775808.0;
constexpr double kTwoTo64 = 18446744073709551616.0;

// A real of either width.
std::optional<double> real(const Value& v) {
  if (const auto* d = v.get<double>()) return *d;
  if (const auto* f = v.get<float>()) return *f;
  return std::nullopt;
}

template <typename Path>
const Value* walk(const Value& v, const Path& keys) {
  const Value* cur = &v;
  for (const auto& k : keys) {
    const Dictionary* d = Dict(*cur);
    if (d == nullptr) return nullptr;
    cur = find(*d, k);
    if (cur == nullptr) return nullptr;
  }
  return cur;
}

}  // namespace

std::optional<std::string> String(const Value& v) {
  if (const auto* s = v.get<std::string>()) return *s;
  if (const auto* b = v.get<Bytes>()) return textOfData(*b);
  return std::nullopt;
}

std::optional<std::int64_t> Int(const Value& v) {
  if (const auto* i = v.get<std::int64_t>()) return *i;
  // IOKit keeps signed quantities (a battery's discharge current) in unsigned 64-bit fields and
  // Apple's tools write them unsigned, so the two's-complement reading is the device's value.
  if (const auto* u = v.get<std::uint64_t>()) return static_cast<std::int64_t>(*u);
  if (const auto d = real(v)) {
    // The range check also turns NaN away; converting an out-of-range double is undefined.
    if (!(*d >= -kTwoTo63 && *d < kTwoTo63)) return std::nullopt;
    return static_cast<std::int64_t>(*d);
  }
  return std::nullopt;
}

std::optional<std::uint64_t> Uint(const Value& v) {
  if (const auto* u = v.get<std::uint64_t>()) return *u;
  if (const auto* i = v.get<std::int64_t>()) {
    if (*i < 0) return std::nullopt;
    return static_cast<std::uint64_t>(*i);
  }
  if (const auto d = real(v)) {
    if (!(*d > -1.0 && *d < kTwoTo64)) return std::nullopt;
    return static_cast<std::uint64_t>(*d);
  }
  return std::nullopt;
}

const Dictionary* Dict(const Value& v) { return v.get<Dictionary>(); }

bool Bool(const Value& v) {
  const bool* b = v.get<bool>();
  return b != nullptr && *b;
}

const Value* Path(const Value& v, std::initializer_list<std::string_view> keys) {
  return walk(v, keys);
}
const Value* Path(const Value& v, std::span<const std::string_view> keys) { return walk(v, keys); }
const Value* Path(const Value& v, std::span<const std::string> keys) { return walk(v, keys); }

const Value* find(const Dictionary& d, std::string_view key) {
  auto it = d.find(std::string(key));
  return it == d.end() ? nullptr : &it->second;
}

std::string StringAt(const Dictionary& d, std::string_view key) {
  const Value* v = find(d, key);
  return v ? String(*v).value_or("") : std::string();
}

std::int64_t IntAt(const Dictionary& d, std::string_view key) {
  const Value* v = find(d, key);
  return v ? Int(*v).value_or(0) : 0;
}

bool BoolAt(const Dictionary& d, std::string_view key) {
  const Value* v = find(d, key);
  return v && Bool(*v);
}

}  // namespace velkaro::plistx
