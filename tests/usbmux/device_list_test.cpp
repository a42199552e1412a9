// How device entries and lists are read, whatever the service puts into them.
#include <gtest/gtest.h>

#include "usbmux/device.h"

namespace velkaro::usbmux {
namespace {

using plistx::Array;
using plistx::Dictionary;
using plistx::Value;

// Both arguments are plain Values, so a test can put a wrong kind in either place.
Dictionary entry(Value id, Value props) {
  return {{"DeviceID", std::move(id)}, {"MessageType", "Attached"}, {"Properties", props}};
}

TEST(DeviceList, OrderFallbacksAndDroppedEntries) {
  Array list{
      entry(2, Dictionary{{"ConnectionType", "Network"}, {"UDID", "00008110-001A2B3C4D5E801E"}}),
      "not a dictionary",
      entry(3, Dictionary{{"ConnectionType", "USB"}, {"SerialNumber", "3d2f0c6a9b8e"}}),
      entry(4, Dictionary{{"ConnectionType", "USB"}}),  // neither UDID nor serial: dropped
      entry(5, "properties that are no dictionary"),    // no UDID: dropped
      entry(0, Dictionary{{"ConnectionType", "USB"}, {"UDID", "A"}, {"DeviceID", 9}}),
      entry(1, Dictionary{{"ConnectionType", "USB"},
                          {"UDID", "00008110-001A2B3C4D5E801E"},
                          {"SerialNumber", "ignored"}}),
      entry(6, Dictionary{{"ConnectionType", "WiFi"}, {"UDID", "B"}}),
  };
  // USB entries come first and keep their input order (3, 9, 1), then the others in theirs (2, 6);
  // a sort by ID would fail. The 9 is taken from the properties of the entry whose outer ID is 0.
  // The serial number stands in for the UDID only where that is missing.
  std::vector<Device> want{
      {3, "3d2f0c6a9b8e", "USB"},
      {9, "A", "USB"},
      {1, "00008110-001A2B3C4D5E801E", "USB"},
      {2, "00008110-001A2B3C4D5E801E", "Network"},
      {6, "B", "WiFi"},
  };
  Value v(list);
  EXPECT_EQ(parseDeviceList(&v), want);
}

TEST(DeviceList, NotAnArrayIsEmpty) {
  Value dict(Dictionary{{"x", 1}});
  Value text("devices");
  // A null pointer, as for a reply without the list, is accepted like a value of the wrong kind.
  const Value* lists[] = {nullptr, &dict, &text};
  for (const Value* v : lists) EXPECT_TRUE(parseDeviceList(v).empty());
}

TEST(DeviceEntry, ValueKinds) {
  struct Case {
    const char* name;
    Dictionary entry;
    Device want;
  };
  // A real ID is cut to 7, not rounded to 8, and a string ID is not parsed but becomes 0. Data
  // bytes lose their trailing NUL. Without a usable UDID or serial the device still comes back
  // with an empty UDID; dropping such entries is left to parseDeviceList.
  const Case cases[] = {
      {"DeviceID as unsigned", entry(std::uint64_t{7}, Dictionary{{"UDID", "U"}}), {7, "U", ""}},
      {"DeviceID as real", entry(7.9, Dictionary{{"UDID", "U"}}), {7, "U", ""}},
      {"DeviceID as string", entry("7", Dictionary{{"UDID", "U"}}), {0, "U", ""}},
      {"UDID as text data", entry(1, Dictionary{{"UDID", Bytes{'U', 0}}}), {1, "U", ""}},
      {"UDID of another kind",
       entry(1, Dictionary{{"UDID", 5}, {"SerialNumber", "S"}}),
       {1, "S", ""}},
      {"no properties", {{"DeviceID", 4}}, {4, "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(parseDevice(c.entry), c.want);
  }
}

}  // namespace
}  // namespace velkaro::usbmux
