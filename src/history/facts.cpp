#include "history/facts.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "history/panic_changes.h"
#include "history/stored_json.h"
#include "inspect/analysis/battery.h"
#include "inspect/analysis/report.h"
#include "locales/messages.h"

namespace velkaro::history {
namespace {

using stored::flag;
using stored::integer;
using stored::json;
using stored::real;
using stored::str;
using Label = std::string (*)(const locales::Messages&);

struct PartName {
  const char* key;
  Label label;
};

const PartName kParts[] = {
    {"back-wide", [](const locales::Messages& m) { return m.PartBackWide(); }},
    {"back-tele", [](const locales::Messages& m) { return m.PartBackTele(); }},
    {"back-ultra-wide", [](const locales::Messages& m) { return m.PartBackUltraWide(); }},
    {"front", [](const locales::Messages& m) { return m.PartFront(); }},
    {"face-id-camera", [](const locales::Messages& m) { return m.PartFaceIDCamera(); }},
    {"face-id-projector", [](const locales::Messages& m) { return m.PartFaceIDProjector(); }},
    {"cover-glass", [](const locales::Messages& m) { return m.PartCoverGlass(); }},
    {"panel", [](const locales::Messages& m) { return m.PartPanel(); }},
    {"ambient-light", [](const locales::Messages& m) { return m.PartAmbientLight(); }},
    {"back-glass", [](const locales::Messages& m) { return m.PartBackGlass(); }},
    {"touch", [](const locales::Messages& m) { return m.PartTouch(); }},
    {"fingerprint", [](const locales::Messages& m) { return m.PartFingerprint(); }},
    {"storage", [](const locales::Messages& m) { return m.PartStorage(); }},
    {"battery", [](const locales::Messages& m) { return m.CategoryBattery(); }},
};

const json* group(const json& doc, std::string_view source) {
  auto raw = doc.find("Raw");
  if (raw == doc.end() || !raw->is_array()) return nullptr;
  for (const json& g : *raw)
    if (str(g, "Source") == source) return &g;
  return nullptr;
}

std::string item(const json* g, std::string_view label) {
  if (!g) return {};
  auto items = g->find("Items");
  if (items == g->end() || !items->is_array()) return {};
  for (const json& i : *items)
    if (str(i, "Label") == label) return str(i, "Value");
  return {};
}

inspect::Status statusOf(const json& check) { return stored::status(str(check, "Status")); }

const json& checksOf(const json& doc) {
  static const json kNone = json::array();
  auto checks = doc.find("Checks");
  return checks != doc.end() && checks->is_array() ? *checks : kNone;
}

CheckState check(const json& doc, const std::string& title) {
  for (const json& c : checksOf(doc))
    if (str(c, "Title") == title)
      return {.present = true, .status = statusOf(c), .value = str(c, "Value")};
  return {};
}

// The verdict's own rule over the checks' statuses, so that it needs no words of the report's.
inspect::Status verdictOf(const json& doc) {
  inspect::Report r;
  for (const json& c : checksOf(doc)) r.Checks.push_back({.Status = statusOf(c)});
  return r.Verdict().Status;
}

}  // namespace

std::string partKey(std::string_view label, std::string_view lang) {
  const auto m = locales::In(lang);
  for (const PartName& p : kParts)
    if (p.label(m) == label) return p.key;
  return std::string(label);
}

std::string partLabel(std::string_view key, std::string_view lang) {
  const auto m = locales::In(lang);
  for (const PartName& p : kParts)
    if (p.key == key) return p.label(m);
  return std::string(key);
}

Result<Facts> factsOf(std::string_view reportJson) {
  VK_ASSIGN_OR_RETURN(const json doc, stored::parse(reportJson));
  if (!doc.is_object()) return fail("history: a stored report is no JSON");
  Facts f;
  f.lang = str(doc, "Lang");
  const auto m = locales::In(f.lang);
  f.udid = str(doc, "UDID");
  const json summary = doc.value("Summary", json::object());
  f.serial = str(summary, "Serial");
  f.ios = str(summary, "IOS");
  f.storage = str(summary, "Capacity");
  const json* lockdown = group(doc, "lockdown");
  f.imei = item(lockdown, "InternationalMobileEquipmentIdentity");
  f.imei2 = item(lockdown, "InternationalMobileEquipmentIdentity2");
  f.wifiAddress = item(lockdown, "WiFiAddress");
  f.bluetoothAddress = item(lockdown, "BluetoothAddress");
  f.cellularAddress = item(lockdown, "EthernetAddress");
  f.logicBoard = item(lockdown, "MLBSerialNumber");
  if (f.logicBoard.empty())
    f.logicBoard = item(group(doc, "IORegistry · " + m.RawPlatform()), "mlb-serial-number");
  f.icloudBackup = item(group(doc, "com.apple.mobile.backup"), "CloudBackupEnabled");

  if (auto sections = doc.find("Sections"); sections != doc.end() && sections->is_array())
    for (const json& s : *sections) {
      if (str(s, "Title") != m.SectionParts()) continue;
      auto fields = s.find("Fields");
      if (fields == s.end() || !fields->is_array()) continue;
      for (const json& field : *fields)
        f.parts.emplace_back(partKey(str(field, "Label"), f.lang), str(field, "Value"));
    }
  if (auto b = doc.find("Battery"); b != doc.end() && b->is_object() && flag(*b, "Present")) {
    inspect::Battery battery;
    battery.SystemHealth = integer(*b, "SystemHealth");
    battery.LogHealth = integer(*b, "LogHealth");
    battery.HealthPercent = real(*b, "HealthPercent");
    // A percentage far outside any battery's is a damaged record, not a health to round.
    const double health = battery.Health();
    f.battery = BatteryFacts{
        .serial = str(*b, "Serial"),
        .maker = str(*b, "Maker"),
        .health = std::isfinite(health) && std::fabs(health) < 1e6 ? std::lround(health) : 0,
        .cycles = static_cast<long>(integer(*b, "CycleCount")),
        .hasCycles = flag(*b, "HasCycleCount")};
  }
  f.activationLock = check(doc, m.CheckFindMy());
  f.supervision = check(doc, m.CheckSupervision());
  f.management = check(doc, m.CheckMDM());
  f.jailbreak = check(doc, m.CheckJailbreak());
  if (auto profiles = doc.find("Profiles"); profiles != doc.end() && profiles->is_array())
    for (const json& p : *profiles) f.profiles.emplace_back(str(p, "Identifier"), str(p, "Name"));
  f.panicLogs = panicFilesOf(doc);
  f.verdict = verdictOf(doc);
  f.verdictText = str(doc, "Verdict");
  return f;
}

}  // namespace velkaro::history
