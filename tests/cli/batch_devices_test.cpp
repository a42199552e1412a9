// A batch inspects each phone once, over its cable when it has one, in the multiplexer's order.
#include "cli/batch_devices.h"

#include <gtest/gtest.h>

namespace velkaro::cli {
namespace {

using usbmux::Device;

TEST(BatchDevicesTest, OneEntryPerUdidUsbPreferred) {
  struct Case {
    const char* name;
    std::vector<Device> listed;
    std::vector<Device> phones;
  };
  const Device annaUsb{1, "anna", "USB"}, annaWifi{2, "anna", "Network"};
  const Device ben{3, "ben", "USB"}, cara{4, "cara", "Network"};
  const Case cases[] = {
      {"nothing attached", {}, {}},
      {"cable first, network dropped", {annaUsb, ben, annaWifi}, {annaUsb, ben}},
      {"network first, cable takes its place", {annaWifi, ben, annaUsb}, {annaUsb, ben}},
      {"network only phone kept", {cara, annaUsb}, {cara, annaUsb}},
      {"the same link twice counts once", {ben, ben}, {ben}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(onePerPhone(c.listed), c.phones);
  }
}

}  // namespace
}  // namespace velkaro::cli
