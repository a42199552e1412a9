// Property-list codec (XML and binary), the 4-byte big-endian framing of lockdown and service
// messages, and the accessors through which every device value is read.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "base/error.h"
#include "base/stream.h"
#include "plistx/value.h"

namespace velkaro::plistx {

// Limits that keep hostile input bounded.
inline constexpr std::size_t kMaxFramed = 64u << 20;  // bytes of one framed message
inline constexpr int kMaxDepth = 512;                 // nesting of containers
inline constexpr std::size_t kMaxNodes = 4'000'000;   // decoded values in one document
// Bytes of strings and data in one decoded document. Binary lists share objects by reference, so
// a small document could otherwise expand one large string into gigabytes.
inline constexpr std::size_t kMaxDecodedBytes = 256u << 20;

// Parses XML or binary (detected by the "bplist00" magic); any root kind.
Result<Value> parse(ByteView data);
// The root dictionary of a property list in either form; "decode plist: ..." when the bytes are
// no property list, "plist root is not a dictionary" otherwise.
Result<Dictionary> Decode(ByteView data);

// Compact XML (no indentation), with the usual XML declaration and DOCTYPE line. Fails for what
// XML cannot carry: null values, strings or keys that are not valid UTF-8 or hold characters XML
// forbids (control characters other than tab, newline and carriage return; U+FFFE, U+FFFF), dates
// outside the years 0000 to 9999 or not finite, and nesting deeper than kMaxDepth. Dates are
// written in whole seconds.
Result<Bytes> encodeXML(const Value& v);
// Like encodeXML, but control characters in strings and keys are written as they are, as Apple's
// writer does; for the device simulator, since strict XML readers refuse such documents.
Result<Bytes> encodeAppleXML(const Value& v);
// Binary property list ("bplist00"). Fails for strings or keys that are not valid UTF-8 and for
// nesting deeper than kMaxDepth.
Result<Bytes> encodeBinary(const Value& v);

// Encodes as compact XML and writes a 4-byte big-endian length plus the bytes in one write.
Result<void> WriteFramed(Stream& s, const Value& v);
// Reads a 4-byte big-endian length (at most kMaxFramed, checked before reading the body) and that
// many bytes, and gives Decode of them.
Result<Dictionary> ReadFramed(Stream& s);

// Accessors. Every number from a device goes through Int.
std::optional<std::string> String(const Value& v);
// An unsigned value above INT64_MAX gives its two's-complement value (18446744073709550650 is
// -966), as signed quantities stored in unsigned fields mean it.
std::optional<std::int64_t> Int(const Value& v);
// Any non-negative integer, or a non-negative real truncated toward zero.
std::optional<std::uint64_t> Uint(const Value& v);
const Dictionary* Dict(const Value& v);
bool Bool(const Value& v);
// The value at the end of a chain of dictionary keys, or nullptr; no keys give v itself.
const Value* Path(const Value& v, std::initializer_list<std::string_view> keys);
const Value* Path(const Value& v, std::span<const std::string_view> keys);
const Value* Path(const Value& v, std::span<const std::string> keys);

// Convenience: a dictionary entry or nullptr.
const Value* find(const Dictionary& d, std::string_view key);
// A dictionary field by String, Int or Bool; a missing field or one of another type gives "", 0
// or false, which is how every reader of device answers treats an absent field.
std::string StringAt(const Dictionary& d, std::string_view key);
std::int64_t IntAt(const Dictionary& d, std::string_view key);
bool BoolAt(const Dictionary& d, std::string_view key);

}  // namespace velkaro::plistx
