// openDevice: choose the device the command-line modes work on and bring up a lockdown session
// with it, pairing first (and waiting for the user on the phone) when it does not trust us yet.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/error.h"
#include "base/wait.h"
#include "cli/run.h"
#include "lockdown/client.h"
#include "usbmux/device.h"

namespace velkaro::cli {

// Time for the user to unlock the phone or answer its trust dialog between pairing attempts.
inline constexpr std::chrono::seconds kPairingRetryWait{2};

struct OpenedDevice {
  usbmux::Device device;
  std::unique_ptr<lockdown::Client> client;  // in a session
};

// Where the pairing loop's messages to the user go, one message per call.
using Notice = std::function<void(const std::string&)>;

// Brings up a session with a device already chosen from the multiplexer's list, pairing first
// when it does not trust this computer yet; each pairing message goes to `notice` in `lang`.
Result<OpenedDevice> openListed(std::string_view lang, const usbmux::Device& dev,
                                const usbmux::Settings& mux, const Notice& notice,
                                const Wait& wait = stoppableWait);

// An empty UDID takes the first device (USB devices come first); otherwise the UDID must match
// exactly. Pairing messages go to io.err in `lang`, one per line.
Result<OpenedDevice> openDevice(std::string_view lang, std::string_view udid, const Io& io,
                                const Wait& wait = stoppableWait);

}  // namespace velkaro::cli
