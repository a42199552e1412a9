// Open: a lockdown client in a running session, from the pair record the multiplexer keeps.
// ErrNotTrusted tells the caller to pair first.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "base/error.h"
#include "lockdown/client.h"

namespace velkaro::device {

inline constexpr ErrorKind ErrNotTrusted{"the device does not trust this computer"};

Result<std::unique_ptr<lockdown::Client>> Open(const usbmux::Settings& mux, std::int64_t deviceID,
                                               std::string_view udid,
                                               std::string_view connectionType);

}  // namespace velkaro::device
