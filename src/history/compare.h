// compare: what differs between two inspections of one phone, from their facts alone. A pure
// function: the wording is changes_text's.
#pragma once

#include <string>
#include <vector>

#include "history/facts.h"

namespace velkaro::history {

enum class What {
  // The phone came back with another serial number under its UDID, or another UDID under its
  // serial number: it is not the phone it claims to be, a finding in itself.
  SerialUnderUDID,
  UDIDUnderSerial,
  IMEI,
  IMEI2,
  WiFiAddress,
  BluetoothAddress,
  CellularAddress,
  LogicBoard,
  Part,  // key: the part's key
  BatterySerial,
  BatteryMaker,
  BatteryHealth,
  BatteryCycles,
  IOS,
  Storage,
  ActivationLock,
  ICloudBackup,
  Supervision,
  Management,
  Profile,  // key: the profile's identifier; before or after empty when it came or went
  Jailbreak,
  PanicLogs,  // after: how many panic logs are new
  Verdict,
};

struct Change {
  What what;
  std::string key{};  // the part or profile; empty otherwise
  std::string before{};
  std::string after{};  // empty: the value is no longer reported (or was not before)
  bool operator==(const Change&) const = default;
};

// In the order of What; parts and profiles in the newer report's order, then the vanished ones.
std::vector<Change> compare(const Facts& older, const Facts& newer);

// The stable name of a What in JSON ("battery.serial", "identity.serial-under-udid", ...).
const char* whatName(What what);

}  // namespace velkaro::history
