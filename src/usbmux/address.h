// Where the multiplexer service listens, chosen from USBMUXD_SOCKET_ADDRESS or the platform's
// default (a Unix socket on Linux and macOS, TCP on Windows).
#pragma once

#include <string>
#include <string_view>

namespace velkaro::usbmux {

struct Endpoint {
  std::string network;  // "unix", "tcp", or whatever kind the variable names
  std::string address;

  bool operator==(const Endpoint&) const = default;
};

// The endpoint for a value of USBMUXD_SOCKET_ADDRESS; empty means "not set".
Endpoint addressFrom(std::string_view value);

// The endpoint from the environment.
Endpoint Address();

}  // namespace velkaro::usbmux
