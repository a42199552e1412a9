// Property-list codec (XML and binary), the 4-byte big-endian framing of lockdown and service
// messages, and the accessors through which every device value is read.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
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

// Parses XML or binary (detected by the "bplist00" magic); any root kind.
Result<Value> parse(ByteView data);
// The root dictionary of a property list in either form; "decode plist: ..." when the bytes are
// no property list, "plist root is not a dictionary" otherwise.
Result<Dictionary> Decode(ByteView data);

// Compact XML (no indentation), with the usual XML declaration and DOCTYPE line.
Result<Bytes> encodeXML(const Value& v);
// Binary property list ("bplist00").
Result<Bytes> encodeBinary(const Value& v);

// Encodes as compact XML and writes a 4-byte big-endian length plus the bytes in one write.
Result<void> WriteFramed(Stream& s, const Value& v);
// Reads a 4-byte big-endian length (at most kMaxFramed, checked before reading the body) and that
// many bytes, and gives Decode of them.
Result<Dictionary> ReadFramed(Stream& s);

// Accessors. Every number from a device goes through Int.
std::optional<std::string> String(const Value& v);
std::optional<std::int64_t> Int(const Value& v);
const Dictionary* Dict(const Value& v);
bool Bool(const Value& v);
const Value* Path(const Value& v, std::initializer_list<std::string_view> keys);

// Convenience: a dictionary entry or nullptr.
const Value* find(const Dictionary& d, std::string_view key);

}  // namespace velkaro::plistx
