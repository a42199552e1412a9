// The -list mode: one line per attached device, USB devices first.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "base/error.h"
#include "usbmux/settings.h"

namespace velkaro::cli {

struct DeviceLine {
  std::string udid;
  std::string connectionType;
  std::string productType;
  std::string productVersion;
  std::string name;
};

// "UDID  USB      iPhone14,5   iOS 17.5     Anna's iPhone" with fixed column widths.
std::string formatDeviceLine(const DeviceLine& d);

Result<void> listDevices(const usbmux::Settings& mux, std::FILE* out);

}  // namespace velkaro::cli
