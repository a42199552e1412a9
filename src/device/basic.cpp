/*
 * Reads four descriptive values over one lockdown connection without starting a session, and
 * closes it before returning.
 */
#include "device/basic.h"

#include "lockdown/client.h"
#include "plistx/plist.h"

namespace velkaro::device {

Result<Basic> ReadBasic(const usbmux::Settings& mux, std::int64_t deviceID, std::string_view udid,
                        std::string_view connectionType) {
  VK_ASSIGN_OR_RETURN(auto client, lockdown::Connect(mux, deviceID, udid, connectionType));
  Basic basic;
  for (auto [key, field] :
       {std::pair{"DeviceName", &basic.DeviceName}, std::pair{"ProductType", &basic.ProductType},
        std::pair{"ProductVersion", &basic.ProductVersion},
        std::pair{"DeviceClass", &basic.DeviceClass}}) {
    // Each key stands alone: a failed read or a value that is not a string leaves an empty field
    // and the loop goes on.
    if (auto value = client->GetValue("", key)) *field = plistx::String(*value).value_or("");
  }
  (void)client->Close();
  return basic;
}

}  // namespace velkaro::device
