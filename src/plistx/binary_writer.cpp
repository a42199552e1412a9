/*
 * Turns a value tree into a binary property list in two passes. The first walks the tree depth
 * first, numbering each value and each distinct string and noting which numbers a container refers
 * to. Only then is the object count known, and with it the width of a reference, so the second
 * pass can write the objects in number order while recording their offsets. The offset table and
 * the trailer follow, since they describe where the objects ended up. Invalid strings and too deep
 * a nesting are refused in the first pass, before any output.
 */
#include <fmt/format.h>

#include <bit>
#include <limits>
#include <unordered_map>

#include "plistx/binary_format.h"
#include "plistx/plist.h"
#include "plistx/utf.h"

namespace velkaro::plistx {
namespace {

using namespace bplist;

// The smallest of 1, 2, 4 and 8 bytes that holds v.
std::size_t widthFor(std::uint64_t v) {
  if (v <= 0xFF) return 1;
  if (v <= 0xFFFF) return 2;
  if (v <= 0xFFFFFFFF) return 4;
  return 8;
}

// Good for one run: the numbering and the output stay in the fields, and run moves the output
// away. The string views point into the tree given to run, which must stay unchanged until it
// returns.
class BinaryWriter {
 public:
  Result<Bytes> run(const Value& root) {
    VK_TRY(add(root, 0));
    // The highest number decides the width: 256 objects end at 255 and fit one byte, 257 need two.
    refSize = widthFor(objects.size() - 1);
    out.insert(out.end(), kMagic.begin(), kMagic.end());
    std::vector<std::uint64_t> offsets;
    offsets.reserve(objects.size());
    for (const Object& o : objects) {
      offsets.push_back(out.size());
      write(o);
    }
    // Offsets only grow, so the last one is the largest.
    const std::size_t offsetSize = widthFor(offsets.back());
    const std::uint64_t tableOffset = out.size();
    for (std::uint64_t off : offsets) putBE(off, offsetSize);
    out.insert(out.end(), 6, 0);
    out.push_back(static_cast<std::uint8_t>(offsetSize));
    out.push_back(static_cast<std::uint8_t>(refSize));
    putBE(objects.size(), 8);
    putBE(0, 8);  // the root is the first object
    putBE(tableOffset, 8);
    return std::move(out);
  }

 private:
  // One object to write: a value, or a string (a value's or a dictionary key's), which is
  // written once however often it occurs, as the format allows.
  struct Object {
    const Value* value = nullptr;
    std::string_view text;
    std::size_t firstRef = 0;  // into refs: a dictionary's keys, then its values
    std::size_t count = 0;
  };

  Result<std::uint64_t> addString(std::string_view s) {
    if (!isValidUtf8(s)) return fail("string is not valid UTF-8");
    // The candidate number is the index a new object would get; a repeated string keeps the number
    // of its first occurrence.
    auto [it, added] = strings.try_emplace(s, objects.size());
    if (added) objects.push_back(Object{nullptr, s, 0, 0});
    return it->second;
  }

  Result<std::uint64_t> add(const Value& v, int depth) {
    if (const auto* s = v.get<std::string>()) return addString(*s);
    // Taken before the children are added, so the root gets 0. It is kept as an index, not a
    // reference, because the recursive calls grow the vector and may move its elements.
    const std::uint64_t index = objects.size();
    objects.push_back(Object{&v, {}, 0, 0});
    if (const auto* d = v.get<Dictionary>()) {
      // The root has depth 0, so 512 nested containers pass and one more fails, the same bound the
      // reader applies.
      if (depth >= kMaxDepth) return fail(fmt::format("nesting deeper than {}", kMaxDepth));
      std::vector<std::uint64_t> children;
      children.reserve(2 * d->size());
      for (const auto& [k, item] : *d) {
        VK_ASSIGN_OR_RETURN(std::uint64_t key, addString(k));
        children.push_back(key);
      }
      // A second walk over the same dictionary puts all keys ahead of the values, with the nth
      // value matching the nth key.
      for (const auto& [k, item] : *d) {
        VK_ASSIGN_OR_RETURN(std::uint64_t child, add(item, depth + 1));
        children.push_back(child);
      }
      // Nested containers have appended their own references by now; holding these back in
      // children keeps each container's run unbroken, as putRefs needs.
      objects[index].firstRef = refs.size();
      objects[index].count = d->size();
      refs.insert(refs.end(), children.begin(), children.end());
    } else if (const auto* a = v.get<Array>()) {
      if (depth >= kMaxDepth) return fail(fmt::format("nesting deeper than {}", kMaxDepth));
      std::vector<std::uint64_t> children;
      children.reserve(a->size());
      for (const Value& item : *a) {
        VK_ASSIGN_OR_RETURN(std::uint64_t child, add(item, depth + 1));
        children.push_back(child);
      }
      objects[index].firstRef = refs.size();
      objects[index].count = a->size();
      refs.insert(refs.end(), children.begin(), children.end());
    }
    return index;
  }

  void putBE(std::uint64_t v, std::size_t width) {
    for (std::size_t i = width; i-- > 0;) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }

  void putUnsigned(std::uint64_t u) {
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      // Eight-byte integers read as signed, so larger values take the 16-byte form.
      out.push_back(kInt << 4 | 4);
      putBE(0, 8);
      putBE(u, 8);
      return;
    }
    const std::size_t width = widthFor(u);
    // The low bits hold the width as a power of two: 300 takes two bytes and becomes 0x11 0x01
    // 0x2C.
    out.push_back(static_cast<std::uint8_t>(kInt << 4 | std::countr_zero(width)));
    putBE(u, width);
  }

  // Fourteen ASCII characters give the marker 0x5E; fifteen give 0x5F 0x10 0x0F, with the count as
  // an integer of its own.
  void putMarker(std::uint8_t kind, std::uint64_t count) {
    if (count < kCountFollows) {
      out.push_back(static_cast<std::uint8_t>(kind << 4 | count));
      return;
    }
    out.push_back(static_cast<std::uint8_t>(kind << 4 | kCountFollows));
    putUnsigned(count);
  }

  void putRefs(const Object& o, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) putBE(refs[o.firstRef + i], refSize);
  }

  void write(const Object& o) {
    if (o.value == nullptr) return writeString(o.text);
    std::visit([&](const auto& x) { writeValue(o, x); }, o.value->variant());
  }

  void writeString(std::string_view s) {
    if (isAscii(s)) {
      putMarker(kAscii, s.size());
      out.insert(out.end(), s.begin(), s.end());
      return;
    }
    Bytes units;
    const std::size_t count = appendUtf16be(units, s);
    // The count is in 16-bit units, not in bytes.
    putMarker(kUtf16, count);
    out.insert(out.end(), units.begin(), units.end());
  }

  void writeValue(const Object&, const Null&) { out.push_back(kNull); }
  void writeValue(const Object&, bool b) { out.push_back(b ? kTrue : kFalse); }
  void writeValue(const Object&, std::uint64_t u) { putUnsigned(u); }
  void writeValue(const Object&, std::int64_t i) {
    if (i >= 0) return putUnsigned(static_cast<std::uint64_t>(i));
    // Negative numbers take the full eight bytes, since the reader zero-extends shorter ones: -1
    // stored as 0xFF would come back as 255.
    out.push_back(kInt << 4 | 3);
    putBE(static_cast<std::uint64_t>(i), 8);
  }
  void writeValue(const Object&, double d) {
    out.push_back(kReal << 4 | 3);
    putBE(std::bit_cast<std::uint64_t>(d), 8);
  }
  void writeValue(const Object&, float f) {
    out.push_back(kReal << 4 | 2);
    putBE(std::bit_cast<std::uint32_t>(f), 4);
  }
  void writeValue(const Object&, const Date& d) {
    out.push_back(kDateMarker);
    putBE(std::bit_cast<std::uint64_t>(d.secondsSince2001), 8);
  }
  void writeValue(const Object&, const Bytes& b) {
    putMarker(kData, b.size());
    out.insert(out.end(), b.begin(), b.end());
  }
  void writeValue(const Object&, const std::string& s) { writeString(s); }
  void writeValue(const Object& o, const Dictionary&) {
    putMarker(kDict, o.count);
    putRefs(o, 2 * o.count);
  }
  void writeValue(const Object& o, const Array&) {
    putMarker(kArray, o.count);
    putRefs(o, o.count);
  }

  std::vector<Object> objects;
  // Child numbers of the containers, one unbroken run for each.
  std::vector<std::uint64_t> refs;
  std::unordered_map<std::string_view, std::uint64_t> strings;
  std::size_t refSize = 1;
  Bytes out;
};

}  // namespace

Result<Bytes> encodeBinary(const Value& v) { return BinaryWriter().run(v); }

}  // namespace velkaro::plistx
