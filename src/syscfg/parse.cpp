#include "syscfg/parse.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>

namespace velkaro::syscfg {
namespace {

constexpr std::size_t kHeaderSize = 24;
constexpr std::size_t kEntrySize = 20;
constexpr std::size_t kCountOffset = 20;

std::uint32_t le32(ByteView b, std::size_t at) {
  return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 |
         std::uint32_t{b[at + 3]} << 24;
}

// Tags are stored with their four bytes reversed.
std::string tagAt(ByteView b, std::size_t at) {
  return {static_cast<char>(b[at + 3]), static_cast<char>(b[at + 2]), static_cast<char>(b[at + 1]),
          static_cast<char>(b[at])};
}

}  // namespace

Result<Block> Parse(ByteView block) {
  if (block.size() < kHeaderSize || asChars(block.first(4)) != "gfCS") return fail(ErrNotSysCfg);
  const std::uint64_t count = le32(block, kCountOffset);
  if (block.size() < kHeaderSize + kEntrySize * count)
    return fail(fmt::format("syscfg: {} entries do not fit in {} bytes", count, block.size()));

  Block out;
  std::vector<std::string> outside;
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::size_t at = kHeaderSize + kEntrySize * i;
    std::string tag = tagAt(block, at);
    if (tag != "CNTB") {
      auto value = block.subspan(at + 4, 16);
      out.values[std::move(tag)] = Bytes(value.begin(), value.end());
      continue;
    }
    std::string real = tagAt(block, at + 4);
    const std::uint64_t size = le32(block, at + 8);
    const std::uint64_t offset = le32(block, at + 12);
    // Real phones hand out only the header and entry table, with pointers far past its end.
    // Leaving those out keeps the inline serial numbers and addresses instead of losing all.
    if (offset + size > block.size()) {
      outside.push_back(std::move(real));
      continue;
    }
    auto value = block.subspan(offset, size);
    out.values[std::move(real)] = Bytes(value.begin(), value.end());
  }
  for (std::string& tag : outside) {
    bool known = out.values.contains(tag) ||
                 std::find(out.unread.begin(), out.unread.end(), tag) != out.unread.end();
    if (!known) out.unread.push_back(std::move(tag));
  }
  return out;
}

}  // namespace velkaro::syscfg
