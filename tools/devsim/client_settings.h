// The multiplexer settings that reach an in-process simulator with the program's identity, for
// tests and benchmarks that drive the program's clients against it.
#pragma once

#include "devsim/harness.h"
#include "usbmux/settings.h"

namespace velkaro::devsim {

inline usbmux::Settings clientOf(const Harness& harness) {
  return {.Address = usbmux::addressFrom(harness.socketAddress()),
          .ProgName = "velkaro",
          .BundleID = "app.velkaro.inspector"};
}

}  // namespace velkaro::devsim
