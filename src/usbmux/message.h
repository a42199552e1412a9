// The multiplexer's message framing: a 16-byte little-endian header (length, version, message
// type, tag) followed by a property-list payload.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/bytes.h"
#include "base/error.h"
#include "base/stream.h"
#include "plistx/value.h"

namespace velkaro::usbmux {

inline constexpr std::size_t kHeaderSize = 16;
// Bounds the memory one reply can take; checked before the body is allocated.
inline constexpr std::uint32_t kMaxMessage = 64u << 20;
inline constexpr std::uint32_t kProtocolVersion = 1;
inline constexpr std::uint32_t kPlistMessage = 8;

// Header and compact XML payload in one buffer, so the request goes out in one write.
Result<Bytes> encodeMessage(std::uint32_t tag, const plistx::Dictionary& payload);

// Reads one message and decodes its payload. Version, type and tag are not checked: the service
// does not echo them reliably and nothing depends on them.
Result<plistx::Dictionary> readMessage(Stream& s);

}  // namespace velkaro::usbmux
