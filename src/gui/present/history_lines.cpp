#include "gui/present/history_lines.h"

#include "history/changes_text.h"
#include "locales/messages.h"

namespace velkaro::gui::present {
namespace {

std::string verdictOf(inspect::Status s, const locales::Messages& m) {
  switch (s) {
    case inspect::Status::Pass:
      return m.VerdictPass();
    case inspect::Status::Warn:
      return m.VerdictWarn();
    case inspect::Status::Fail:
      return m.VerdictFail();
    default:
      return m.VerdictUnknown();
  }
}

bool isIdentifier(history::What w) {
  using history::What;
  switch (w) {
    case What::SerialUnderUDID:
    case What::UDIDUnderSerial:
    case What::IMEI:
    case What::IMEI2:
    case What::WiFiAddress:
    case What::BluetoothAddress:
    case What::CellularAddress:
    case What::LogicBoard:
    case What::Part:
    case What::BatterySerial:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string verdictWords(inspect::Status verdict, std::string_view lang) {
  return verdictOf(verdict, locales::In(lang));
}

std::string lastInspected(const history::Inspection& last, std::string_view lang) {
  const auto m = locales::In(lang);
  return m.HistoryLastInspected(history::inspectionTime(last), verdictOf(last.verdict, m));
}

ChangesPanel changesPanel(const history::Inspection& older,
                          const std::vector<history::Change>& changes, std::string_view lang,
                          const inspect::Mask& mask) {
  const auto m = locales::In(lang);
  const std::string when = history::inspectionTime(older), id = std::to_string(older.id);
  ChangesPanel panel;
  panel.heading = changes.empty() ? m.HistoryNoChanges(when, id) : m.HistoryChangesSince(when, id);
  for (const history::Change& c : changes)
    panel.lines.push_back({mask(history::changeText(c, lang)), history::isFinding(c)});
  return panel;
}

std::vector<std::string> changedIdentifiers(const std::vector<history::Change>& changes) {
  std::vector<std::string> out;
  for (const history::Change& c : changes) {
    if (!isIdentifier(c.what)) continue;
    for (const std::string* v : {&c.before, &c.after})
      if (!v->empty()) out.push_back(*v);
  }
  return out;
}

std::string privacyNote(history::Location::Kind place, std::string_view lang) {
  const auto m = locales::In(lang);
  switch (place) {
    case history::Location::Kind::File:
      return m.SidebarPrivacyKept();
    case history::Location::Kind::Postgres:
      return m.SidebarPrivacyShared();
    default:
      return m.SidebarPrivacy();
  }
}

std::string clearQuestion(const std::string& phoneName, std::string_view lang) {
  const auto m = locales::In(lang);
  return phoneName.empty() ? m.ClearHistoryQuestionAll() : m.ClearHistoryQuestionPhone(phoneName);
}

}  // namespace velkaro::gui::present
