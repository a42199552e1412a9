// OpenTrusted: the one pairing loop. Opens a session with a device; when the device does not
// trust this computer yet, pairs, waiting for the user on the phone between attempts, and opens
// again. The command line and the window both bring devices up through it.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <stop_token>

#include "base/error.h"
#include "base/wait.h"
#include "lockdown/client.h"
#include "usbmux/device.h"
#include "usbmux/settings.h"

namespace velkaro::device {

// The loop's wait ended because its stop token was triggered.
inline constexpr ErrorKind ErrPairingCancelled{"pairing: cancelled"};

struct PairingWatch {
  // The device does not trust this computer: pairing starts.
  std::function<void()> started;
  // The user has to act on the phone: `reason` is ErrPairingPending or ErrPasswordProtected.
  std::function<void(const Error& reason)> waiting;
  Wait wait = stoppableWait;
  std::chrono::milliseconds retry{2000};
  std::stop_token stop;
};

// A client in a session. Pairing errors other than the two waited out (the user's refusal among
// them) end the loop; so does `watch.stop`, with ErrPairingCancelled.
Result<std::unique_ptr<lockdown::Client>> OpenTrusted(const usbmux::Settings& mux,
                                                      const usbmux::Device& dev,
                                                      const PairingWatch& watch);

}  // namespace velkaro::device
