// The phone's side of lockdown framing: a 4-byte big-endian length, then a property list. The
// host must send XML dictionaries; the phone answers in XML, and can break a reply on purpose.
#pragma once

#include <cstdint>

#include "base/error.h"
#include "base/stream.h"
#include "devsim/fault.h"
#include "plistx/value.h"

namespace velkaro::devsim {

// Far above any request a host sends (a Pair request with its three certificates is ~4 KiB).
inline constexpr std::uint32_t kMaxLockdownRequest = 1u << 20;

// One request. ErrEOF when the host closed the connection between requests.
Result<plistx::Dictionary> readLockdownRequest(Stream& s);

// Only DropMidReply changes what is written.
Result<void> writeLockdownReply(Stream& s, const plistx::Dictionary& reply,
                                Fault fault = Fault::None);

}  // namespace velkaro::devsim
