#include "plistx/binary_reader.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <limits>
#include <vector>

#include "plistx/binary_format.h"
#include "plistx/plist.h"
#include "plistx/tree_builder.h"
#include "plistx/utf.h"

namespace velkaro::plistx {
namespace {

using namespace bplist;

constexpr std::uint64_t kInt64Max =
    static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());

// Readers hand out int64 wherever the value fits, so equal numbers compare equal.
Value unsignedValue(std::uint64_t u) {
  if (u <= kInt64Max) return Value(static_cast<std::int64_t>(u));
  return Value(u);
}

// One object's marker and the extent of its contents, already checked against the object area.
struct Header {
  std::uint8_t kind;
  std::uint8_t low;
  std::uint64_t count;  // bytes, characters or entries, depending on the kind
  std::size_t payload;  // offset of the first byte after the marker (and count)
};

bool isContainer(const Header& h) {
  return h.kind == kArray || h.kind == kOrderedSet || h.kind == kSet || h.kind == kDict;
}

// What expanding one object costs, summed over everything below it; saturates above the limits.
struct Cost {
  std::uint32_t nodes = 0;
  std::uint32_t bytes = 0;
  std::uint16_t height = 0;  // containers on the longest path down, itself included
  std::uint8_t state = 0;    // kUnseen, kOnPath or kDone
};
constexpr std::uint8_t kUnseen = 0, kOnPath = 1, kDone = 2;
static_assert(kMaxNodes < std::numeric_limits<std::uint32_t>::max());
static_assert(kMaxDecodedBytes < std::numeric_limits<std::uint32_t>::max());

constexpr std::uint64_t kNodesPerInputByte = 64;
constexpr std::uint64_t kMinNodeAllowance = 1u << 12;

std::uint32_t saturate(std::uint64_t v, std::uint64_t limit) {
  return static_cast<std::uint32_t>(std::min(v, limit + 1));
}

class BinaryReader {
 public:
  explicit BinaryReader(ByteView d) : data(d) {}

  Result<Value> run() {
    VK_TRY(readTrailer());
    VK_TRY(checkGraph());
    return build();
  }

 private:
  std::uint64_t be(std::size_t pos, std::size_t width) const {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < width; ++i) v = (v << 8) | data[pos + i];
    return v;
  }

  Result<void> readTrailer();
  Result<std::size_t> offsetOf(std::uint64_t obj) const;
  Result<Header> header(std::uint64_t obj) const;
  Result<std::uint64_t> refAt(const Header& h, std::uint64_t index) const;
  Result<void> checkGraph();
  Result<Value> scalar(const Header& h) const;
  Result<std::string> keyString(std::uint64_t obj) const;
  Result<Value> build() const;

  ByteView data;
  std::size_t offsetSize = 0;
  std::size_t refSize = 0;
  std::uint64_t numObjects = 0;
  std::uint64_t top = 0;
  std::size_t tableOffset = 0;  // also the end of the object area
};

Result<void> BinaryReader::readTrailer() {
  if (data.size() < kHeaderSize + 1 + kTrailerSize) return fail("bplist: truncated");
  const std::size_t t = data.size() - kTrailerSize;
  offsetSize = data[t + 6];
  refSize = data[t + 7];
  numObjects = be(t + 8, 8);
  top = be(t + 16, 8);
  const std::uint64_t table = be(t + 24, 8);
  if (offsetSize < 1 || offsetSize > 8 || refSize < 1 || refSize > 8)
    return fail(
        fmt::format("bplist: invalid offset size {} or reference size {}", offsetSize, refSize));
  if (numObjects == 0 || numObjects > kMaxNodes)
    return fail(fmt::format("bplist: invalid object count {}", numObjects));
  if (top >= numObjects) return fail(fmt::format("bplist: top object {} out of range", top));
  // The offset table lies between the objects and the trailer.
  if (table <= kHeaderSize || table > t || numObjects * offsetSize > t - table)
    return fail(fmt::format("bplist: offset table at {} out of range", table));
  tableOffset = static_cast<std::size_t>(table);
  return {};
}

Result<std::size_t> BinaryReader::offsetOf(std::uint64_t obj) const {
  const std::uint64_t off = be(tableOffset + obj * offsetSize, offsetSize);
  if (off < kHeaderSize || off >= tableOffset)
    return fail(fmt::format("bplist: object {} at offset {} out of range", obj, off));
  return static_cast<std::size_t>(off);
}

Result<Header> BinaryReader::header(std::uint64_t obj) const {
  VK_ASSIGN_OR_RETURN(std::size_t pos, offsetOf(obj));
  const std::uint8_t marker = data[pos++];
  Header h{static_cast<std::uint8_t>(marker >> 4), static_cast<std::uint8_t>(marker & 0xF), 0, 0};
  const auto bad = [&] {
    return fail(fmt::format("bplist: object {} has invalid marker 0x{:02x}", obj, marker));
  };
  std::uint64_t unit = 0;  // bytes per counted item
  std::uint64_t size = 0;  // bytes of fixed-size contents
  switch (h.kind) {
    case kSimple:
      if (h.low != 0 && marker != kFalse && marker != kTrue && marker != kFill) return bad();
      break;
    case kInt:
      if (h.low > 4) return bad();
      size = std::uint64_t{1} << h.low;
      break;
    case kReal:
      if (h.low != 2 && h.low != 3) return bad();
      size = std::uint64_t{1} << h.low;
      break;
    case kDate:
      if (marker != kDateMarker) return bad();
      size = 8;
      break;
    case kUid:
      size = h.low + 1u;
      break;
    case kData:
    case kAscii:
      unit = 1;
      break;
    case kUtf16:
      unit = 2;
      break;
    case kArray:
    case kOrderedSet:
    case kSet:
      unit = refSize;
      break;
    case kDict:
      unit = 2 * refSize;
      break;
    default:
      return bad();
  }
  if (unit != 0) {
    h.count = h.low;
    if (h.low == kCountFollows) {
      if (pos >= tableOffset) return fail(fmt::format("bplist: object {} truncated", obj));
      const std::uint8_t countMarker = data[pos++];
      const std::size_t width = std::size_t{1} << (countMarker & 0xF);
      if ((countMarker >> 4) != kInt || (countMarker & 0xF) > 3 || width > tableOffset - pos)
        return fail(fmt::format("bplist: object {} has an invalid count", obj));
      h.count = be(pos, width);
      pos += width;
    }
    if (h.count > (tableOffset - pos) / unit)
      return fail(fmt::format("bplist: object {} of {} entries runs past the end", obj, h.count));
  } else if (size > tableOffset - pos) {
    return fail(fmt::format("bplist: object {} runs past the end", obj));
  }
  h.payload = pos;
  return h;
}

Result<std::uint64_t> BinaryReader::refAt(const Header& h, std::uint64_t index) const {
  const std::uint64_t r = be(h.payload + index * refSize, refSize);
  if (r >= numObjects) return fail(fmt::format("bplist: object reference {} out of range", r));
  return r;
}

// Walks the object graph once, depth first and without recursion, memoising the cost of every
// object, so that a cycle, too deep a nesting or a shared-reference bomb is found in time linear
// in the input instead of by expanding it.
Result<void> BinaryReader::checkGraph() {
  // Shared references let a few hundred bytes stand for a million values. Real lists share
  // strings and small values, which expand little, so the expansion is also bounded by the input
  // size: decoding time and memory then grow with what the peer actually sent.
  const std::uint64_t maxNodes = std::min<std::uint64_t>(
      kMaxNodes, std::max<std::uint64_t>(kMinNodeAllowance, kNodesPerInputByte * data.size()));
  std::vector<Cost> costs(numObjects);
  struct Frame {
    std::uint64_t obj;
    Header h;
    std::uint64_t next = 0;
    std::uint64_t refs;
    std::uint64_t nodes = 1;
    std::uint64_t bytes = 0;
    std::uint32_t height = 0;
  };
  std::vector<Frame> stack;

  const auto fold = [&](Frame& f, const Cost& c) -> Result<void> {
    f.nodes += c.nodes;
    f.bytes += c.bytes;
    f.height = std::max<std::uint32_t>(f.height, c.height);
    if (f.nodes > maxNodes) return fail(fmt::format("bplist: more than {} values", maxNodes));
    if (f.bytes > kMaxDecodedBytes)
      return fail(fmt::format("bplist: more than {} bytes of strings and data", kMaxDecodedBytes));
    if (stack.size() + c.height > static_cast<std::size_t>(kMaxDepth))
      return fail(fmt::format("bplist: nesting deeper than {}", kMaxDepth));
    return {};
  };
  // Gives true when obj is a container that now has to be walked.
  const auto enter = [&](std::uint64_t obj) -> Result<bool> {
    Cost& c = costs[obj];
    if (c.state == kDone) return false;
    if (c.state == kOnPath)
      return fail(fmt::format("bplist: reference cycle through object {}", obj));
    VK_ASSIGN_OR_RETURN(Header h, header(obj));
    if (isContainer(h)) {
      if (stack.size() >= static_cast<std::size_t>(kMaxDepth))
        return fail(fmt::format("bplist: nesting deeper than {}", kMaxDepth));
      c.state = kOnPath;
      stack.push_back(Frame{obj, h, 0, h.kind == kDict ? 2 * h.count : h.count});
      return true;
    }
    // Worst-case growth of text when it becomes UTF-8.
    const std::uint64_t growth = h.kind == kUtf16   ? 3
                                 : h.kind == kAscii ? 2
                                 : h.kind == kData  ? 1
                                                    : 0;
    c = Cost{1, saturate(h.count * growth, kMaxDecodedBytes), 0, kDone};
    return false;
  };

  VK_ASSIGN_OR_RETURN(bool rootIsContainer, enter(top));
  if (!rootIsContainer) return {};
  while (!stack.empty()) {
    Frame& f = stack.back();
    if (f.next == f.refs) {
      Cost& c = costs[f.obj];
      c = Cost{saturate(f.nodes, kMaxNodes), saturate(f.bytes, kMaxDecodedBytes),
               static_cast<std::uint16_t>(f.height + 1), kDone};
      stack.pop_back();
      if (!stack.empty()) VK_TRY(fold(stack.back(), c));
      continue;
    }
    const std::uint64_t i = f.next++;
    VK_ASSIGN_OR_RETURN(std::uint64_t child, refAt(f.h, i));
    if (f.h.kind == kDict && i < f.h.count) {
      VK_ASSIGN_OR_RETURN(Header k, header(child));
      if (k.kind != kAscii && k.kind != kUtf16)
        return fail(fmt::format("bplist: dictionary key {} is not a string", child));
    }
    VK_ASSIGN_OR_RETURN(bool pushed, enter(child));
    if (!pushed) VK_TRY(fold(f, costs[child]));
  }
  return {};
}

Result<Value> BinaryReader::scalar(const Header& h) const {
  const std::size_t p = h.payload;
  switch (h.kind) {
    case kSimple:
      if (h.low == (kTrue & 0xF)) return Value(true);
      if (h.low == (kFalse & 0xF)) return Value(false);
      return Value();  // null, and fill bytes, which carry nothing
    case kInt: {
      const std::size_t width = std::size_t{1} << h.low;
      if (width <= 4) return Value(static_cast<std::int64_t>(be(p, width)));
      if (width == 8) return Value(static_cast<std::int64_t>(be(p, 8)));
      // 16 bytes: how values above INT64_MAX are stored; only the 64-bit range is meaningful.
      const std::uint64_t hi = be(p, 8), lo = be(p + 8, 8);
      if (hi == 0) return unsignedValue(lo);
      if (hi == ~std::uint64_t{0} && (lo >> 63) != 0) return Value(static_cast<std::int64_t>(lo));
      return fail("bplist: integer beyond 64 bits");
    }
    case kReal:
      if (h.low == 2) return Value(std::bit_cast<float>(static_cast<std::uint32_t>(be(p, 4))));
      return Value(std::bit_cast<double>(be(p, 8)));
    case kDate:
      return Value(Date{std::bit_cast<double>(be(p, 8))});
    case kUid:
      // A keyed-archive reference; read as the unsigned integer it is.
      if (h.low + 1u > 8) return fail("bplist: uid wider than 8 bytes");
      return unsignedValue(be(p, h.low + 1u));
    case kData:
      return Value(Bytes(data.begin() + static_cast<std::ptrdiff_t>(p),
                         data.begin() + static_cast<std::ptrdiff_t>(p + h.count)));
    case kAscii:
      return Value(singleByteToUtf8(data.subspan(p, h.count)));
    case kUtf16:
      return Value(utf16beToUtf8(data.subspan(p, 2 * h.count)));
    default:
      return fail("bplist: not a scalar");
  }
}

Result<std::string> BinaryReader::keyString(std::uint64_t obj) const {
  VK_ASSIGN_OR_RETURN(Header h, header(obj));
  if (h.kind == kAscii) return singleByteToUtf8(data.subspan(h.payload, h.count));
  if (h.kind == kUtf16) return utf16beToUtf8(data.subspan(h.payload, 2 * h.count));
  return fail(fmt::format("bplist: dictionary key {} is not a string", obj));
}

// Runs after checkGraph, so the walk is known to be acyclic, shallow enough and within limits.
Result<Value> BinaryReader::build() const {
  VK_ASSIGN_OR_RETURN(Header root, header(top));
  if (!isContainer(root)) return scalar(root);
  struct Frame {
    Header h;
    std::uint64_t next;
  };
  std::vector<Frame> stack;
  TreeBuilder tree;
  const auto open = [&](const Header& h) {
    h.kind == kDict ? tree.openDict() : tree.openArray();
    stack.push_back(Frame{h, 0});
  };
  open(root);
  while (!stack.empty()) {
    Frame& f = stack.back();
    if (f.next == f.h.count) {
      tree.close();
      stack.pop_back();
      continue;
    }
    const std::uint64_t i = f.next++;
    std::uint64_t child = 0;
    if (f.h.kind == kDict) {
      VK_ASSIGN_OR_RETURN(std::uint64_t keyRef, refAt(f.h, i));
      VK_ASSIGN_OR_RETURN(std::string key, keyString(keyRef));
      tree.key(std::move(key));
      VK_ASSIGN_OR_RETURN(child, refAt(f.h, f.h.count + i));
    } else {
      VK_ASSIGN_OR_RETURN(child, refAt(f.h, i));
    }
    VK_ASSIGN_OR_RETURN(Header h, header(child));
    if (isContainer(h)) {
      open(h);
    } else {
      VK_ASSIGN_OR_RETURN(Value v, scalar(h));
      tree.value(std::move(v));
    }
  }
  return tree.takeRoot();
}

}  // namespace

Result<Value> parseBinary(ByteView data) { return BinaryReader(data).run(); }

}  // namespace velkaro::plistx
