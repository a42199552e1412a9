#include "gui/present/report/history_lines.h"

#include <optional>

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

// The kind of identifier a change's values are, if they are one.
std::optional<inspect::IdKind> identifierKind(history::What w) {
  using history::What;
  using inspect::IdKind;
  switch (w) {
    case What::SerialUnderUDID:
    case What::LogicBoard:
      return IdKind::Serial;
    case What::UDIDUnderSerial:
      return IdKind::Udid;
    case What::IMEI:
    case What::IMEI2:
      return IdKind::Imei;
    case What::WiFiAddress:
    case What::BluetoothAddress:
    case What::CellularAddress:
      return IdKind::Address;
    case What::Part:
    case What::BatterySerial:
      return IdKind::PartSerial;
    default:
      return std::nullopt;
  }
}

// The stored values are plain: their kind comes from what changed.
history::Change marked(history::Change c) {
  if (const auto kind = identifierKind(c.what)) {
    c.before = inspect::markId(*kind, c.before);
    c.after = inspect::markId(*kind, c.after);
  }
  return c;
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
    panel.lines.push_back({mask(history::changeText(marked(c), lang)), history::isFinding(c)});
  return panel;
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
