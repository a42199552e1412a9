/*
 * Turns the service's dictionaries into Device values, for device lists and for "Attached" notices
 * alike. parseDevice reports no errors and leaves what it cannot find at its default;
 * parseDeviceList relies on that and drops entries whose UDID stayed empty.
 */
#include "usbmux/device.h"

#include "plistx/plist.h"

namespace velkaro::usbmux {
Device parseDevice(const plistx::Dictionary& entry) {
  Device dev;
  dev.DeviceID = plistx::IntAt(entry, "DeviceID");
  const plistx::Value* propsValue = plistx::find(entry, "Properties");
  const plistx::Dictionary* props = propsValue ? plistx::Dict(*propsValue) : nullptr;
  if (!props) return dev;
  dev.UDID = plistx::StringAt(*props, "UDID");
  if (dev.UDID.empty()) dev.UDID = plistx::StringAt(*props, "SerialNumber");
  dev.ConnectionType = plistx::StringAt(*props, "ConnectionType");
  // The identifier beside "Properties" wins; the nested one is used only when the outer one is 0.
  if (dev.DeviceID == 0) dev.DeviceID = plistx::IntAt(*props, "DeviceID");
  return dev;
}

std::vector<Device> parseDeviceList(const plistx::Value* list) {
  std::vector<Device> usb;
  std::vector<Device> others;
  const plistx::Array* entries = list ? list->get<plistx::Array>() : nullptr;
  if (!entries) return usb;
  for (const plistx::Value& e : *entries) {
    const plistx::Dictionary* d = plistx::Dict(e);
    if (!d) continue;
    Device dev = parseDevice(*d);
    if (dev.UDID.empty()) continue;
    (dev.ConnectionType == "USB" ? usb : others).push_back(std::move(dev));
  }
  // Appending the second group afterwards keeps the order within both: USB a, network b, USB c
  // becomes a, c, b.
  usb.insert(usb.end(), std::make_move_iterator(others.begin()),
             std::make_move_iterator(others.end()));
  return usb;
}

}  // namespace velkaro::usbmux
