// Pair: one pairing attempt with a device on its own lockdown connection. Callers keep one
// Pairing for the whole pairing and call again after ErrPairingPending or ErrPasswordProtected.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/error.h"
#include "lockdown/pairing.h"
#include "usbmux/settings.h"

namespace velkaro::device {

Result<void> Pair(const usbmux::Settings& mux, std::int64_t deviceID, std::string_view udid,
                  std::string_view connectionType, lockdown::Pairing* state);

}  // namespace velkaro::device
