// The device side of the multiplexer's framing: reading requests with every header field checked,
// and writing replies and notices (optionally broken on purpose).
#pragma once

#include <cstdint>

#include "base/bytes.h"
#include "base/error.h"
#include "base/stream.h"
#include "devsim/fault.h"
#include "plistx/value.h"

namespace velkaro::devsim {

inline constexpr std::uint32_t kMaxRequest = 64u << 20;

struct RawRequest {
  std::uint32_t version = 0;
  std::uint32_t type = 0;
  std::uint32_t tag = 0;
  Bytes payload;
};

// One request as framed. Fails on a stream error or a length the framing cannot carry (after
// which the connection cannot be trusted to be in step any more).
Result<RawRequest> readRequest(Stream& s);

// Header (version 1, property-list type, the given tag) and compact XML payload in one write.
Result<void> writeMessage(Stream& s, std::uint32_t tag, const plistx::Dictionary& payload,
                          Fault fault = Fault::None);

}  // namespace velkaro::devsim
