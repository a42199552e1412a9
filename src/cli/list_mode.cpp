#include "cli/list_mode.h"

#include <fmt/format.h>

#include "base/quote.h"
#include "device/basic.h"
#include "usbmux/conn.h"

namespace velkaro::cli {

std::string formatDeviceLine(const DeviceLine& d) {
  // Every column comes from the multiplexer or the phone.
  return fmt::format("{}  {:<8} {:<12} iOS {:<8} {}\n", plainText(d.udid),
                     plainText(d.connectionType), plainText(d.productType),
                     plainText(d.productVersion), plainText(d.name));
}

Result<void> listDevices(const usbmux::Settings& mux, std::FILE* out) {
  VK_ASSIGN_OR_RETURN(auto devices, usbmux::ListDevices(mux));
  for (const auto& dev : devices) {
    // A device that does not answer is still listed, with empty columns.
    device::Basic basic = device::ReadBasic(mux, dev.DeviceID, dev.UDID, dev.ConnectionType)
                              .value_or(device::Basic{});
    DeviceLine line{dev.UDID, dev.ConnectionType, basic.ProductType, basic.ProductVersion,
                    basic.DeviceName};
    std::fputs(formatDeviceLine(line).c_str(), out);
  }
  std::fflush(out);
  return {};
}

}  // namespace velkaro::cli
