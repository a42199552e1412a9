// Builds factory configuration blocks for the tests: header, entry table, then pointed-to data.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/bytes.h"

namespace velkaro::syscfg::testing {

inline void putLE32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

inline void putReversedTag(Bytes& b, std::size_t at, std::string_view tag) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(tag[3 - i]);
}

class BlockBuilder {
 public:
  // A block with room for `entries` entries and `dataBytes` bytes after the table.
  explicit BlockBuilder(std::uint32_t entries, std::size_t dataBytes = 0)
      : bytes(24 + 20 * std::size_t{entries} + dataBytes, 0) {
    bytes[0] = 'g';
    bytes[1] = 'f';
    bytes[2] = 'C';
    bytes[3] = 'S';
    putLE32(bytes, 4, static_cast<std::uint32_t>(bytes.size()));  // the size word phones write
    putLE32(bytes, 20, entries);
  }

  // An inline entry: tag and up to 16 value bytes, NUL padded.
  BlockBuilder& inlineEntry(std::string_view tag, std::string_view value) {
    const std::size_t at = next();
    putReversedTag(bytes, at, tag);
    for (std::size_t i = 0; i < value.size() && i < 16; ++i)
      bytes[at + 4 + i] = static_cast<std::uint8_t>(value[i]);
    return *this;
  }

  // A pointer entry to `size` bytes at `offset` (which may lie outside the block).
  BlockBuilder& pointer(std::string_view tag, std::uint32_t size, std::uint32_t offset) {
    const std::size_t at = next();
    putReversedTag(bytes, at, "CNTB");
    putReversedTag(bytes, at + 4, tag);
    putLE32(bytes, at + 8, size);
    putLE32(bytes, at + 12, offset);
    return *this;
  }

  // Writes data at an offset inside the block.
  BlockBuilder& data(std::size_t offset, std::string_view value) {
    for (std::size_t i = 0; i < value.size(); ++i)
      bytes[offset + i] = static_cast<std::uint8_t>(value[i]);
    return *this;
  }

  Bytes bytes;

 private:
  std::size_t next() { return 24 + 20 * used++; }
  std::size_t used = 0;
};

}  // namespace velkaro::syscfg::testing
