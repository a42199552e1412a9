#include "history/compare.h"

#include <algorithm>

#include "history/panic_changes.h"

namespace velkaro::history {
namespace {

class Differ {
 public:
  Differ(const Facts& o, const Facts& n) : older(o), newer(n) {}

  void value(What what, const std::string& before, const std::string& after, std::string key = {}) {
    if (before != after) out.push_back({what, std::move(key), before, after});
  }

  // A check's words depend on the report's language; its status does not. Texts are compared
  // only when both reports speak the same language.
  void state(What what, const CheckState& before, const CheckState& after) {
    if (!before.present || !after.present) return;
    const bool sameWords = bothNeutral() ? before.key == after.key
                                         : older.lang != newer.lang || before.value == after.value;
    if (before.status != after.status || !sameWords)
      out.push_back({what, {}, before.value, after.value});
  }

  // Keyed lists (parts, profiles): changed or new entries in the newer order, then vanished ones.
  // A key listed more than once (two profiles without an identifier) pairs its n-th entry in one
  // report with its n-th in the other, so that a report compared with itself shows no change.
  void keyed(What what, const std::vector<std::pair<std::string, std::string>>& before,
             const std::vector<std::pair<std::string, std::string>>& after) {
    using List = std::vector<std::pair<std::string, std::string>>;
    auto nth = [](const List& list, const std::string& key, std::size_t n) -> const std::string* {
      for (const auto& [k, v] : list)
        if (k == key && n-- == 0) return &v;
      return nullptr;
    };
    auto occurrence = [](const List& list, std::size_t i) {
      return static_cast<std::size_t>(
          std::count_if(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(i),
                        [&](const auto& e) { return e.first == list[i].first; }));
    };
    for (std::size_t i = 0; i < after.size(); ++i) {
      const auto& [key, v] = after[i];
      const std::string* was = nth(before, key, occurrence(after, i));
      if (!was || *was != v) out.push_back({what, key, was ? *was : std::string(), v});
    }
    for (std::size_t i = 0; i < before.size(); ++i)
      if (!nth(after, before[i].first, occurrence(before, i)))
        out.push_back({what, before[i].first, before[i].second, {}});
  }

  bool bothNeutral() const { return older.neutral && newer.neutral; }

  const Facts& older;
  const Facts& newer;
  std::vector<Change> out;
};

std::vector<std::pair<std::string, std::string>> profileNames(const Facts& f) {
  auto list = f.profiles;
  // A profile's name says more to a reader than its identifier; the identifier stays the key.
  for (auto& [id, name] : list)
    if (name.empty()) name = id;
  return list;
}

}  // namespace

std::vector<Change> compare(const Facts& older, const Facts& newer) {
  Differ d(older, newer);
  if (older.udid == newer.udid && !older.serial.empty() && !newer.serial.empty())
    d.value(What::SerialUnderUDID, older.serial, newer.serial);
  if (older.serial == newer.serial && !older.serial.empty())
    d.value(What::UDIDUnderSerial, older.udid, newer.udid);
  d.value(What::IMEI, older.imei, newer.imei);
  d.value(What::IMEI2, older.imei2, newer.imei2);
  d.value(What::WiFiAddress, older.wifiAddress, newer.wifiAddress);
  d.value(What::BluetoothAddress, older.bluetoothAddress, newer.bluetoothAddress);
  d.value(What::CellularAddress, older.cellularAddress, newer.cellularAddress);
  d.value(What::LogicBoard, older.logicBoard, newer.logicBoard);
  // The battery's serial is compared with the battery below, not twice.
  auto partsBut = [](const Facts& f) {
    auto parts = f.parts;
    std::erase_if(parts, [](const auto& p) { return p.first == "battery"; });
    return parts;
  };
  d.keyed(What::Part, partsBut(older), partsBut(newer));
  const BatteryFacts none;
  const BatteryFacts& b0 = older.battery ? *older.battery : none;
  const BatteryFacts& b1 = newer.battery ? *newer.battery : none;
  d.value(What::BatterySerial, b0.serial, b1.serial);
  // The maker's name comes from the device table in the reader's language.
  if (d.bothNeutral() ? b0.makerKey != b1.makerKey : b0.maker != b1.maker)
    d.out.push_back({What::BatteryMaker, {}, b0.maker, b1.maker});
  if (b0.health > 0 && b1.health > 0)
    d.value(What::BatteryHealth, std::to_string(b0.health), std::to_string(b1.health));
  if (b0.hasCycles && b1.hasCycles)
    d.value(What::BatteryCycles, std::to_string(b0.cycles), std::to_string(b1.cycles));
  d.value(What::IOS, older.ios, newer.ios);
  d.value(What::Storage, older.storage, newer.storage);
  d.state(What::ActivationLock, older.activationLock, newer.activationLock);
  if (!older.icloudBackup.empty() && !newer.icloudBackup.empty())
    d.value(What::ICloudBackup, older.icloudBackup, newer.icloudBackup);
  d.state(What::Supervision, older.supervision, newer.supervision);
  d.state(What::Management, older.management, newer.management);
  d.keyed(What::Profile, profileNames(older), profileNames(newer));
  d.state(What::Jailbreak, older.jailbreak, newer.jailbreak);
  if (auto panics = newPanicLogs(older.panicLogs, newer.panicLogs)) d.out.push_back(*panics);
  const bool verdictWords =
      d.bothNeutral() ? older.verdictKey != newer.verdictKey
                      : older.lang == newer.lang && older.verdictText != newer.verdictText;
  if (older.verdict != newer.verdict || verdictWords)
    d.out.push_back({What::Verdict, {}, older.verdictText, newer.verdictText});
  return std::move(d.out);
}

const char* whatName(What what) {
  switch (what) {
    case What::SerialUnderUDID:
      return "identity.serial-under-udid";
    case What::UDIDUnderSerial:
      return "identity.udid-under-serial";
    case What::IMEI:
      return "identifiers.imei";
    case What::IMEI2:
      return "identifiers.imei2";
    case What::WiFiAddress:
      return "identifiers.wifi-address";
    case What::BluetoothAddress:
      return "identifiers.bluetooth-address";
    case What::CellularAddress:
      return "identifiers.cellular-address";
    case What::LogicBoard:
      return "identifiers.logic-board-serial";
    case What::Part:
      return "parts.serial";
    case What::BatterySerial:
      return "battery.serial";
    case What::BatteryMaker:
      return "battery.maker";
    case What::BatteryHealth:
      return "battery.health";
    case What::BatteryCycles:
      return "battery.cycles";
    case What::IOS:
      return "system.ios";
    case What::Storage:
      return "system.storage";
    case What::ActivationLock:
      return "security.activation-lock";
    case What::ICloudBackup:
      return "security.icloud-backup";
    case What::Supervision:
      return "security.supervision";
    case What::Management:
      return "security.management";
    case What::Profile:
      return "security.profile";
    case What::Jailbreak:
      return "security.jailbreak";
    case What::PanicLogs:
      return "parts.panic-logs";
    case What::Verdict:
      return "verdict";
  }
  return "";
}

}  // namespace velkaro::history
