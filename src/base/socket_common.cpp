/*
 * Splits an address at its last colon, so a bracketed IPv6 host keeps its own: "[::1]:80" gives
 * "::1" and "80". Either part may come out empty, and the port is not checked to be a number.
 */
#include "base/socket_common.h"

#include <fmt/format.h>

namespace velkaro {

Result<std::pair<std::string, std::string>> splitHostPort(std::string_view address) {
  auto colon = address.rfind(':');
  if (colon == std::string_view::npos)
    return fail(fmt::format("address {}: missing port", address));
  std::string host(address.substr(0, colon));
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  return std::pair{host, std::string(address.substr(colon + 1))};
}

}  // namespace velkaro
