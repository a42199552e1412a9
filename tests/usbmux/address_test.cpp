/*
 * Checks how the multiplexer's endpoint is chosen: addressFrom turns a string into a kind and an
 * address, and Address applies it to the USBMUXD_SOCKET_ADDRESS environment variable.
 */
#include "usbmux/address.h"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace velkaro::usbmux {
namespace {

TEST(Address, ChoiceFromVariable) {
  struct Case {
    const char* value;
    Endpoint want;
  };
#ifdef _WIN32
  const Endpoint platform{"tcp", "127.0.0.1:27015"};
#else
  const Endpoint platform{"unix", "/var/run/usbmuxd"};
#endif
  // A kind before "://" is matched in any case. Without one, a leading slash means a Unix socket
  // and host:port means TCP, while an empty value falls back to the platform's default.
  const Case cases[] = {
      {"", platform},
      {"UNIX:///var/run/usbmuxd", {"unix", "/var/run/usbmuxd"}},
      {"Tcp://127.0.0.1:27015", {"tcp", "127.0.0.1:27015"}},
      {"/var/run/usbmuxd", {"unix", "/var/run/usbmuxd"}},
      {"192.168.1.5:27015", {"tcp", "192.168.1.5:27015"}},
      {"localhost:5000", {"tcp", "localhost:5000"}},
      // The address after the kind is taken as it stands, case included.
      {"unix:///Tmp/MUX", {"unix", "/Tmp/MUX"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(addressFrom(c.value), c.want);
  }
}

TEST(Address, ReadsEnvironment) {
  ::setenv("USBMUXD_SOCKET_ADDRESS", "10.0.0.2:27015", 1);
  EXPECT_EQ(Address(), (Endpoint{"tcp", "10.0.0.2:27015"}));
  ::unsetenv("USBMUXD_SOCKET_ADDRESS");
  // An unset variable behaves like an empty one.
  EXPECT_EQ(Address(), addressFrom(""));
}

}  // namespace
}  // namespace velkaro::usbmux
