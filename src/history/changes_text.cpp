#include "history/changes_text.h"

#include <chrono>

#include "base/quote.h"
#include "history/facts.h"
#include "inspect/record/report_time.h"
#include "inspect/report/json_writer.h"
#include "locales/messages.h"

namespace velkaro::history {
namespace {

std::string label(const Change& c, const locales::Messages& m, std::string_view lang) {
  switch (c.what) {
    case What::SerialUnderUDID:
      return m.HistorySerialUnderUDID();
    case What::UDIDUnderSerial:
      return m.HistoryUDIDUnderSerial();
    case What::IMEI:
      return "IMEI";
    case What::IMEI2:
      return "IMEI 2";
    case What::WiFiAddress:
      return m.FieldWiFiAddress();
    case What::BluetoothAddress:
      return m.FieldBluetoothAddress();
    case What::CellularAddress:
      return m.FieldCellularAddress();
    case What::LogicBoard:
      return m.FieldBoardSerial();
    case What::Part:
      // A part without a name of its own is keyed by the label the phone's record gave it.
      return m.HistoryPart(plainText(partLabel(c.key, lang)));
    case What::BatterySerial:
      return m.FieldBatterySerial();
    case What::BatteryMaker:
      return m.FieldBatteryMaker();
    case What::BatteryHealth:
      return m.CheckBatteryHealth();
    case What::BatteryCycles:
      return m.CheckCycles();
    case What::IOS:
      return m.FieldIOSVersion();
    case What::Storage:
      return m.CheckStorage();
    case What::ActivationLock:
      return m.CheckFindMy();
    case What::ICloudBackup:
      return m.ICloudBackup();
    case What::Supervision:
      return m.CheckSupervision();
    case What::Management:
      return m.CheckMDM();
    case What::Profile:
      return m.HistoryProfile(plainText(c.before.empty() ? c.after : c.before));
    case What::Jailbreak:
      return m.CheckJailbreak();
    case What::PanicLogs:
      return m.CheckPanicLogs();
    case What::Verdict:
      return m.HistoryVerdict();
  }
  return {};
}

std::string shown(const Change& c, const std::string& value, const locales::Messages& m) {
  if (value.empty()) return m.HistoryNone();
  if (c.what == What::BatteryHealth) return m.ValuePercent(std::stoll(value));
  if (c.what == What::ICloudBackup) return value == "true" ? m.ValueOn() : m.ValueOff();
  // A profile's line names it; its values say whether it is there.
  if (c.what == What::Profile) return m.ValueYes();
  // Every value came from a phone: plain text, never terminal controls or extra lines.
  return plainText(value);
}

}  // namespace

bool isFinding(const Change& c) {
  return c.what == What::SerialUnderUDID || c.what == What::UDIDUnderSerial;
}

std::string changeText(const Change& c, std::string_view lang) {
  const auto m = locales::In(lang);
  // Not a value that changed but a count of what came: its own sentence.
  if (c.what == What::PanicLogs) return m.HistoryNewPanics(std::stoll(c.after));
  std::string line =
      m.HistoryChange(label(c, m, lang), shown(c, c.before, m), shown(c, c.after, m));
  return isFinding(c) ? m.WithNote(line, m.HistoryIdentityNote()) : line;
}

std::string inspectionTime(const Inspection& i) {
  return inspect::localClock(
      std::chrono::system_clock::time_point(std::chrono::milliseconds(i.timeMs)));
}

std::string changesText(const Inspection& older, const std::vector<Change>& changes,
                        std::string_view lang) {
  const auto m = locales::In(lang);
  const std::string id = std::to_string(older.id);
  if (changes.empty()) return m.HistoryNoChanges(inspectionTime(older), id) + "\n";
  std::string out = m.HistoryChangesSince(inspectionTime(older), id) + "\n";
  for (const Change& c : changes) out += "  · " + changeText(c, lang) + "\n";
  return out;
}

Result<std::string> changesJSON(const Inspection& older, const Inspection& newer,
                                const std::vector<Change>& changes, std::string_view lang) {
  inspect::JsonWriter w;
  auto inspection = [&](const char* name, const Inspection& i) {
    w.key(name);
    w.beginObject();
    w.key("ID");
    w.integer(i.id);
    w.key("Time");
    w.string(inspect::rfc3339Local(
        std::chrono::system_clock::time_point(std::chrono::milliseconds(i.timeMs))));
    w.key("UDID");
    w.string(i.udid);
    w.key("Serial");
    w.string(i.serial);
    w.endObject();
  };
  w.beginObject();
  inspection("Since", older);
  inspection("Newest", newer);
  w.key("Changes");
  w.beginArray();
  for (const Change& c : changes) {
    w.beginObject();
    w.key("Field");
    w.string(whatName(c.what));
    w.key("Key");
    w.string(c.key);
    w.key("Before");
    w.string(c.before);
    w.key("After");
    w.string(c.after);
    w.key("Finding");
    w.boolean(isFinding(c));
    w.key("Text");
    w.string(changeText(c, lang));
    w.endObject();
  }
  w.endArray();
  w.endObject();
  return std::move(w).finish();
}

}  // namespace velkaro::history
