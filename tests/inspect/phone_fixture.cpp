#include "phone_fixture.h"

#include <gtest/gtest.h>

#include "inspect/analysis/analyze.h"
#include "inspect/report/mask.h"

namespace velkaro::inspect::testing {

using plistx::Dictionary;

TimePoint day(int y, unsigned m, unsigned d) {
  return std::chrono::sys_days{std::chrono::year{y} / std::chrono::month{m} / d};
}

TimePoint analysisTime() { return day(2026, 6, 1); }

Bytes bytes(std::string_view s) { return Bytes(s.begin(), s.end()); }

RawData basePhone() {
  RawData r;
  r.UDID = "00008030-001A2B3C4D5E6F70";
  r.Root = Dictionary{
      {"ProductType", "iPhone12,1"},
      {"DeviceName", "Test phone"},
      {"ProductVersion", "17.5"},
      {"BuildVersion", "21F79"},
      {"ModelNumber", "MWLT2"},
      {"RegionInfo", "LL/A"},
      {"SerialNumber", "C39Y5XABCDEF"},
      {"ProductionSOC", true},
      {"ActivationState", "Activated"},
      {"TelephonyCapability", true},
      {"InternationalMobileEquipmentIdentity", "490154203237518"},
      {"BasebandVersion", "5.00.00"},
      {"BasebandStatus", "BBInfoAvailable"},
      {"SIMStatus", "kCTSIMSupportSIMStatusReady"},
      {"WiFiAddress", "a4:c3:f0:12:34:56"},
      {"DeviceColor", "1"},
      {"DeviceEnclosureColor", "1"},
  };
  r.Domains["com.apple.disk_usage"] = Dictionary{{"TotalDiskCapacity", std::int64_t{127989493760}}};
  r.Domains["com.apple.fmip"] = Dictionary{{"IsAssociated", false}};
  r.Domains["com.apple.mobile.chaperone"] = Dictionary{{"DeviceIsChaperoned", false}};
  r.Domains["com.apple.PurpleBuddy"] = Dictionary{{"SetupDone", true}};
  r.BatteryReg = Dictionary{
      {"DesignCapacity", 3110},       {"NominalChargeCapacity", 2800}, {"CycleCount", 300},
      {"MaximumCapacityPercent", 90}, {"Serial", "F5D8451ABCDE"},      {"IsCharging", false},
  };
  r.PlatformReg = Dictionary{{"IOPlatformSerialNumber", "C39Y5XABCDEF"}};
  r.Gestalt = Dictionary{{"SerialNumber", "C39Y5XABCDEF"}};
  r.SysCfg = std::map<std::string, Bytes>{
      {"SrNm", bytes(std::string("C39Y5XABCDEF") + std::string(4, '\0'))},
      {"Batt", bytes("F5D8451ABCDE")},
      {"BCMS", bytes("DNM9011AAAAA")},
      {"WMac", Bytes{0xa4, 0xc3, 0xf0, 0x12, 0x34, 0x56, 0, 0}},
      {"Mod#", bytes("MWLT2")},
      {"Regn", bytes("LL/A")},
  };
  r.Parts["pearl"] = Dictionary{{"PearlSelfTestResult", 0}, {"FDRValidated", true}};
  r.Parts["camera"] = Dictionary{{"BackCameraModuleSerialNumString", "DNM9011AAAAA"}};
  r.Apps = {services::App{"com.example.notes", "Notes", "1.0", "User", 1000}};
  r.AFC2 = false;
  r.MC = services::MCInfo{};
  return r;
}

const Check* findCheck(const Report& r, std::string_view title) {
  for (const Check& c : r.Checks)
    if (c.Title == title) return &c;
  return nullptr;
}

void expectChecks(std::span<const CheckCase> cases) {
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    RawData raw = basePhone();
    c.change(raw);
    const Report report = Analyze(raw, analysisTime(), "en");
    const Check* got = findCheck(report, c.title);
    if (!c.want) {
      EXPECT_EQ(got, nullptr) << got->Value << " / " << got->Detail;
      continue;
    }
    ASSERT_NE(got, nullptr);
    // The texts as a report shows them with identifiers in full.
    EXPECT_EQ(plain(got->Value), c.want->value);
    EXPECT_EQ(String(got->Status), String(c.want->status));
    EXPECT_EQ(plain(got->Detail), c.want->detail);
  }
}

}  // namespace velkaro::inspect::testing
