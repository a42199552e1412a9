// Layout facts of the "bplist00" binary property list shared by its reader and writer.
#pragma once

#include <cstdint>
#include <string_view>

namespace velkaro::plistx::bplist {

inline constexpr std::string_view kMagic = "bplist00";
inline constexpr std::size_t kHeaderSize = 8;
// 6 unused bytes, offset size, reference size, object count, top object, offset-table offset.
inline constexpr std::size_t kTrailerSize = 32;

// The high four bits of an object's marker byte; the low four carry a size or a count.
enum Kind : std::uint8_t {
  kSimple = 0x0,  // null 0x00, false 0x08, true 0x09, fill 0x0F
  kInt = 0x1,
  kReal = 0x2,
  kDate = 0x3,
  kData = 0x4,
  kAscii = 0x5,
  kUtf16 = 0x6,
  kUid = 0x8,
  kArray = 0xA,
  kOrderedSet = 0xB,
  kSet = 0xC,
  kDict = 0xD,
};

inline constexpr std::uint8_t kNull = 0x00;
inline constexpr std::uint8_t kFalse = 0x08;
inline constexpr std::uint8_t kTrue = 0x09;
inline constexpr std::uint8_t kFill = 0x0F;
inline constexpr std::uint8_t kDateMarker = 0x33;
// A count of 15 or more follows the marker as an integer object.
inline constexpr std::uint8_t kCountFollows = 0xF;

}  // namespace velkaro::plistx::bplist
