// The multiplexer client's settings: where the service listens and the program name and
// application identifier that every request carries. Read once at start-up and handed to every
// call that dials, so that several clients can talk to different services in one process.
#pragma once

#include <string>

#include "usbmux/address.h"

namespace velkaro::usbmux {

struct Settings {
  // Where to dial; the platform's default service unless the caller chose one.
  Endpoint Address = addressFrom("");
  // "ProgName" and the first part of "ClientVersionString" in every request.
  std::string ProgName = "usbmux";
  // "BundleID" in every request; left out while empty.
  std::string BundleID;
};

}  // namespace velkaro::usbmux
