// The phones a batch inspects: the multiplexer lists a phone once per way it is attached, and a
// phone on a cable and on Wi-Fi at once is inspected once, over the cable.
#pragma once

#include <vector>

#include "usbmux/device.h"

namespace velkaro::cli {

// One entry per UDID in the order the UDIDs first appear; a USB entry takes the place of the
// UDID's other entries, as the window lists devices.
std::vector<usbmux::Device> onePerPhone(const std::vector<usbmux::Device>& listed);

}  // namespace velkaro::cli
