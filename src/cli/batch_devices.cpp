#include "cli/batch_devices.h"

#include <algorithm>

namespace velkaro::cli {

std::vector<usbmux::Device> onePerPhone(const std::vector<usbmux::Device>& listed) {
  std::vector<usbmux::Device> phones;
  for (const usbmux::Device& d : listed) {
    auto same = std::ranges::find(phones, d.UDID, &usbmux::Device::UDID);
    if (same == phones.end())
      phones.push_back(d);
    else if (same->ConnectionType != "USB" && d.ConnectionType == "USB")
      *same = d;
  }
  return phones;
}

}  // namespace velkaro::cli
