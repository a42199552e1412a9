// Find: which field names look like serial numbers or factory data, and the paths of entry
// names and keys under which they are reported.
#include "probe/find.h"

#include <gtest/gtest.h>

namespace velkaro::probe {
namespace {

using plistx::Array;
using plistx::Dictionary;
using plistx::Value;

TEST(LooksSerialLike, NamePattern) {
  struct Case {
    const char* name;
    bool want;
  };
  const Case cases[] = {
      {"BatterySerialNumber", true},
      {"serial-number", true},
      {"Sn", true},        // ends in "sn", any case
      {"Snapshot", true},  // begins with "sn"
      {"ChipSN", true},
      {"Unsnapped", false},  // "sn" in the middle only
      {"WMAC", true},
      {"wmac", true},
      {"WMACX", false},  // the short factory tags must be the whole name
      {"XBATT", false},
      {"LCM#", true},
      {"SysCfgDict", true},
      {"pearl-calibration", true},
      {"RearCameraModuleId", true},
      {"camera-sn", true},
      {"CameraFlash", false},
      {"display-id", true},
      {"DisplayVendorSN", true},
      {"multitouch-calib", true},
      {"PanelID", true},
      {"BatteryAuthenticated", true},
      {"FDRStatus", true},
      {"QmaxCell0", true},
      {"BatterySerialChanged", true},
      {"CycleCount", false},
      {"IORegistryEntryName", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(LooksSerialLike(c.name), c.want) << c.name;
}

TEST(Find, PathsFollowEntryNamesAndKeys) {
  Dictionary battery{{"IORegistryEntryName", "AppleSmartBattery"},
                     {"BatterySerialNumber", "F5D1234ABCD"},
                     {"CycleCount", 412},
                     {"BatteryData", Dictionary{{"Serial", Bytes{'F', '5', 'D'}},
                                                {"Qmax", Array{3100, 3098}},
                                                {"Voltage", 3850}}}};
  Dictionary root{
      {"IORegistryEntryName", "Root"},
      {"ProductSN", "C39XXXX"},
      {"IORegistryEntryChildren", Array{Dictionary{{"IORegistryEntryName", "charger"},
                                                   {"IORegistryEntryChildren", Array{battery}}},
                                        Dictionary{{"NoName", Dictionary{{"panel-id", 7}}}}}}};
  std::vector<Hit> hits = Find(Value(root));
  std::vector<std::pair<std::string, std::string>> got;
  for (const Hit& h : hits) got.emplace_back(h.Path, h.Value);
  const std::vector<std::pair<std::string, std::string>> want{
      {"/Root/charger/AppleSmartBattery/BatteryData/Qmax", "[3100, 3098]"},
      {"/Root/charger/AppleSmartBattery/BatteryData/Serial", "F5D"},
      {"/Root/charger/AppleSmartBattery/BatterySerialNumber", "F5D1234ABCD"},
      {"/Root/NoName/panel-id", "7"},
      {"/Root/ProductSN", "C39XXXX"},
  };
  EXPECT_EQ(got, want);
}

TEST(Find, MatchingContainersAreReportedAndWalked) {
  Dictionary entry{{"IORegistryEntryName", "AppleSmartBattery"},
                   {"BatterySerialNumber", "F5D1"},
                   {"AuthData", Dictionary{{"ChipSerial", "ABC"}}}};
  std::vector<Hit> hits = Find(Value(entry));
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].Path, "/AppleSmartBattery/AuthData");
  EXPECT_EQ(hits[0].Value, "{ChipSerial: ABC}");
  EXPECT_EQ(hits[1].Path, "/AppleSmartBattery/AuthData/ChipSerial");
  EXPECT_EQ(hits[2].Path, "/AppleSmartBattery/BatterySerialNumber");

  EXPECT_TRUE(Find(Value("serial")).empty());
  // An entry name that is no string names nothing.
  EXPECT_EQ(Find(Value(Dictionary{{"IORegistryEntryName", 5}, {"Sn", 1}}))[0].Path, "/Sn");
}

}  // namespace
}  // namespace velkaro::probe
