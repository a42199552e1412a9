#include "usbmux/device.h"

#include "plistx/plist.h"

namespace velkaro::usbmux {
namespace {

std::string stringOf(const plistx::Dictionary& d, std::string_view key) {
  const plistx::Value* v = plistx::find(d, key);
  if (!v) return {};
  return plistx::String(*v).value_or("");
}

std::int64_t intOf(const plistx::Dictionary& d, std::string_view key) {
  const plistx::Value* v = plistx::find(d, key);
  if (!v) return 0;
  return plistx::Int(*v).value_or(0);
}

}  // namespace

Device parseDevice(const plistx::Dictionary& entry) {
  Device dev;
  dev.DeviceID = intOf(entry, "DeviceID");
  const plistx::Value* propsValue = plistx::find(entry, "Properties");
  const plistx::Dictionary* props = propsValue ? plistx::Dict(*propsValue) : nullptr;
  if (!props) return dev;
  dev.UDID = stringOf(*props, "UDID");
  if (dev.UDID.empty()) dev.UDID = stringOf(*props, "SerialNumber");
  dev.ConnectionType = stringOf(*props, "ConnectionType");
  if (dev.DeviceID == 0) dev.DeviceID = intOf(*props, "DeviceID");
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
  usb.insert(usb.end(), std::make_move_iterator(others.begin()),
             std::make_move_iterator(others.end()));
  return usb;
}

}  // namespace velkaro::usbmux
