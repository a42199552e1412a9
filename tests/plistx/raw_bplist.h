// Assembles binary property lists from raw object bytes, for inputs our writer never makes:
// odd integer widths, foreign object kinds and every kind of damage.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "base/bytes.h"

namespace velkaro::plistx::testing {

inline Bytes raw(std::initializer_list<int> bytes) {
  Bytes out;
  for (int b : bytes) out.push_back(static_cast<std::uint8_t>(b));
  return out;
}

inline Bytes raw(std::string_view text) { return Bytes(text.begin(), text.end()); }

inline Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct RawBplist {
  std::vector<Bytes> objects;
  std::size_t refSize = 1;
  std::size_t offsetSize = 1;
  std::uint64_t top = 0;
  // Replace the true values in the trailer, to damage it.
  std::optional<std::uint64_t> numObjects{};
  std::optional<std::uint64_t> tableOffset{};
  // Replace the offset of one object.
  std::optional<std::pair<std::size_t, std::uint64_t>> badOffset{};

  Bytes build() const {
    Bytes out = raw("bplist00");
    std::vector<std::uint64_t> offsets;
    for (const Bytes& o : objects) {
      offsets.push_back(out.size());
      out.insert(out.end(), o.begin(), o.end());
    }
    if (badOffset) offsets[badOffset->first] = badOffset->second;
    const std::uint64_t table = out.size();
    for (std::uint64_t off : offsets) put(out, off, offsetSize);
    out.insert(out.end(), 6, 0);
    out.push_back(static_cast<std::uint8_t>(offsetSize));
    out.push_back(static_cast<std::uint8_t>(refSize));
    put(out, numObjects.value_or(objects.size()), 8);
    put(out, top, 8);
    put(out, tableOffset.value_or(table), 8);
    return out;
  }

  static void put(Bytes& out, std::uint64_t v, std::size_t width) {
    for (std::size_t i = width; i-- > 0;) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  // A reference of refSize bytes.
  Bytes ref(std::uint64_t index) const {
    Bytes b;
    put(b, index, refSize);
    return b;
  }
};

}  // namespace velkaro::plistx::testing
