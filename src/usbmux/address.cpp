#include "usbmux/address.h"

#include <cctype>

#include "base/environment.h"

namespace velkaro::usbmux {
namespace {

Endpoint platformDefault() {
#ifdef _WIN32
  return {"tcp", "127.0.0.1:27015"};
#else
  // Linux and macOS run the service on a Unix socket; nothing listens on the TCP port there.
  return {"unix", "/var/run/usbmuxd"};
#endif
}

std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

Endpoint addressFrom(std::string_view value) {
  if (value.empty()) return platformDefault();
  if (auto sep = value.find("://"); sep != std::string_view::npos)
    return {lowerAscii(value.substr(0, sep)), std::string(value.substr(sep + 3))};
  if (value.find(':') == std::string_view::npos) return {"unix", std::string(value)};
  return {"tcp", std::string(value)};
}

Endpoint Address() { return addressFrom(environmentValue("USBMUXD_SOCKET_ADDRESS").value_or("")); }

}  // namespace velkaro::usbmux
