#include "gui/present/overview/icloud_details.h"

#include "gui/present/text.h"
#include "locales/messages.h"

namespace velkaro::gui::present {

Row onOffRow(std::string_view lang, std::string label, bool on, bool known) {
  const auto m = locales::In(lang);
  if (!known) return {std::move(label), m.ValueUnread(), Paint::of(ThemeRole::MutedText)};
  if (on) return {std::move(label), m.ValueOn(), Paint::of(ThemeRole::Success), true};
  return {std::move(label), m.ValueOff(), Paint::of(ThemeRole::MutedText)};
}

std::vector<Row> syncRows(std::string_view lang, const inspect::ICloud& icloud) {
  std::vector<Row> rows;
  for (const inspect::SyncClass& c : icloud.Classes)
    rows.push_back(onOffRow(lang, c.Name, c.On, c.Known));
  return rows;
}

std::vector<Row> backupRows(std::string_view lang, const inspect::ICloud& icloud) {
  const auto m = locales::In(lang);
  std::vector<Row> rows{onOffRow(lang, m.ICloudBackup(), icloud.Backup, icloud.HasBackup)};
  if (icloud.LastBackup && *icloud.LastBackup != TimePoint{})
    rows.push_back({m.ICloudLastBackup(), localMinuteText(*icloud.LastBackup)});
  return rows;
}

}  // namespace velkaro::gui::present
