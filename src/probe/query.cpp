/*
 * Holds the fixed lists of what the probe asks and turns a query into its two outward forms. Both
 * lists are built on first use and then handed out as views of the same storage. A query's fields
 * feed both String, whose text becomes the dump key, and Request, which goes to the relay; an
 * empty field is left out of both. List order matters: lockdown is asked no further once its
 * connection breaks, and the queries end at the first one that fails.
 */
#include "probe/query.h"

#include <vector>

namespace velkaro::probe {
namespace {

// The total is 4 opening queries, 2 for each of 15 names and 1 for each of 35 classes: 4 + 30 + 35
// = 69, the count stated in query.h. Entries must differ in their text form, since the dump is
// keyed by it and a repeat would overwrite the earlier answer.
std::vector<Query> buildQueries() {
  std::vector<Query> q{
      {"IODeviceTree", "", ""},
      {"IOService", "", ""},
      {"IODeviceTree", "device-tree", ""},
      {"IOService", "Root", ""},
  };
  // Each name is asked twice, within the IODeviceTree plane and with no plane given, so chosen
  // yields "plane=IODeviceTree name=chosen" and "name=chosen".
  for (const char* name :
       {"chosen", "product", "arm-io", "defaults", "options", "buttons", "baseband", "camera",
        "display", "lcd", "backlight", "mesa", "pearl", "sep", "syscfg"}) {
    q.push_back({"IODeviceTree", name, ""});
    q.push_back({"", name, ""});
  }
  for (const char* cls : {"AppleH9CamIn",
                          "AppleH10CamIn",
                          "AppleH11CamIn",
                          "AppleH12CamIn",
                          "AppleH13CamIn",
                          "AppleH14CamIn",
                          "AppleH15CamIn",
                          "AppleH16CamIn",
                          "AppleMultitouchSPI",
                          "AppleMultitouchZ2SPI",
                          "AppleMultitouchN1SPI",
                          "AppleMultitouchDevice",
                          "AppleCLCD",
                          "AppleCLCD2",
                          "IOMobileFramebuffer",
                          "AppleARMBacklight",
                          "AppleDisplay",
                          "AppleSEPManager",
                          "ApplePearlSEPDriver",
                          "AppleBiometricSensor",
                          "AppleMesaSEPDriver",
                          "AppleProxDriver",
                          "AppleANS2NVMeController",
                          "AppleANS3NVMeController",
                          "AppleEmbeddedNVMeController",
                          "AppleBasebandPCI",
                          "AppleBaseband",
                          "AppleSmartBattery",
                          "AppleHPMDevice",
                          "AppleTriStar",
                          "AppleSPUHIDDevice",
                          "AppleAOPAudioDevice",
                          "AppleSmartBatteryManager",
                          "AppleARMPMUCharger",
                          "AppleHPMInterface"})
    q.push_back({"", "", cls});
  return q;
}

}  // namespace

// Summary prints this same text, so a change of format or field order changes the dump's keys and
// the summary together. A query with three empty fields gives an empty string.
std::string Query::String() const {
  std::string out;
  auto add = [&](std::string_view field, const std::string& value) {
    if (value.empty()) return;
    // The space goes in only once something precedes it, so a query without a plane does not start
    // with a blank.
    if (!out.empty()) out += ' ';
    out.append(field).append("=").append(value);
  };
  add("plane", Plane);
  add("name", Name);
  add("class", Class);
  return out;
}

plistx::Dictionary Query::Request() const {
  plistx::Dictionary req{{"Request", "IORegistry"}};
  // A key is added only for a filled field: {"", "sep", ""} sends Request and EntryName and
  // nothing else.
  if (!Plane.empty()) req["CurrentPlane"] = Plane;
  if (!Name.empty()) req["EntryName"] = Name;
  if (!Class.empty()) req["EntryClass"] = Class;
  return req;
}

// The static vector lives until the program ends, so the returned span stays valid for callers
// that keep it. Lockdown gets these names one at a time, MobileGestalt all in one request.
std::span<const std::string> Keys() {
  static const std::vector<std::string> keys{
      "SysCfg",
      "SysCfgData",
      "SysCfgDict",
      "BatterySerialNumber",
      "BatterySerialNumberRAW",
      "BatterySerialNumberMD",
      "PanelSerialNumber",
      "RawPanelSerialNumber",
      "CoverglassSerialNumber",
      "RearFacingCameraModuleSerialNumber",
      "FrontFacingCameraModuleSerialNumber",
      "BackSuperWideCameraSNUM",
      "InfraredCameraSerialNumber",
      "ArcModuleSerialNumber",
      "YonkersSerialNumber",
      "SavageSerialNumber",
      "RosalineSerialNumber",
      "MesaSerialNumber",
      "JasperSNUM",
      "LynxSerialNumber",
      "NovaSerialNum",
      "LatticeSerialNumber",
      "AmbientLightSensorSerialNumber",
      "WirelessBoardSerialNumber",
      "WirelessBoardSnum",
      "LunaFlexSerialNumber",
      "BasebandBoardSnum",
      "InterfaceModuleSerialNumber",
      "BatterySerialChanged",
      "BatterySerialChangedHistory",
      "BatterySerialNumberChanged",
      "BatteryAuth",
      "DeviceSupportsBatteryModuleAuthentication",
      "BatteryCellDisconnectCount",
      "BatteryShutdownReason",
      "CycleCountLastQmax",
      "LifeTimeQmaxUpdateCounter",
      "FDRSealingStatus",
      "FDRCalibration",
      "FDRReportError",
      "TouchIDHealthy",
      "MultiSensorOK",
      "NANDType",
      "DiskVendor",
      "DiskType",
      "NANDWriteCount",
      "NANDPowerOnTime",
      "NandControllerUID",
      "EffectiveProductionStatusSEP",
      "EffectiveSecurityModeSEP",
  };
  return keys;
}

std::span<const Query> Queries() {
  static const std::vector<Query> queries = buildQueries();
  return queries;
}

}  // namespace velkaro::probe
