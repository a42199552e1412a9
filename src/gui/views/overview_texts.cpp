#include "gui/views/overview_texts.h"

#include <utility>

#include "gui/views/qt_text.h"
#include "locales/messages.h"

namespace velkaro::gui {

void OverviewTexts::setLanguage(const std::string& lang) {
  // The words are formatted only for a language they are not in yet.
  if (lang == language) return;
  language = lang;
  const auto m = locales::In(lang);
  Words next{
      .actionDetails = q(m.ActionDetails()),
      .actionBatteryDetails = q(m.ActionBatteryDetails()),
      .actionStorageDetails = q(m.ActionStorageDetails()),
      .inspectCardTitle = q(m.InspectCardTitle()),
      .actionViewReport = q(m.ActionViewReport()),
      .actionInspectAgain = q(m.ActionInspectAgain()),
      .actionInspect = q(m.ActionInspect()),
      .overviewHint = q(m.OverviewHint()),
      .actionClose = q(m.ActionClose()),
      .batteryDetailsTitle = q(m.BatteryDetailsTitle()),
      .iCloudDetailsTitle = q(m.ICloudDetailsTitle()),
      .iCloudSyncTitle = q(m.ICloudSyncTitle()),
      .iCloudSyncNote = q(m.ICloudSyncNote()),
      .storageInfoTitle = q(m.StorageInfoTitle()),
      .storageLimitsTitle = q(m.StorageLimitsTitle()),
      .actionHistory = q(m.ActionHistory()),
      .historyListTitle = q(m.HistoryListTitle()),
  };
  const Words before = std::exchange(now, std::move(next));
  if (before.actionDetails != now.actionDetails) emit actionDetailsChanged();
  if (before.actionBatteryDetails != now.actionBatteryDetails) emit actionBatteryDetailsChanged();
  if (before.actionStorageDetails != now.actionStorageDetails) emit actionStorageDetailsChanged();
  if (before.inspectCardTitle != now.inspectCardTitle) emit inspectCardTitleChanged();
  if (before.actionViewReport != now.actionViewReport) emit actionViewReportChanged();
  if (before.actionInspectAgain != now.actionInspectAgain) emit actionInspectAgainChanged();
  if (before.actionInspect != now.actionInspect) emit actionInspectChanged();
  if (before.overviewHint != now.overviewHint) emit overviewHintChanged();
  if (before.actionClose != now.actionClose) emit actionCloseChanged();
  if (before.batteryDetailsTitle != now.batteryDetailsTitle) emit batteryDetailsTitleChanged();
  if (before.iCloudDetailsTitle != now.iCloudDetailsTitle) emit iCloudDetailsTitleChanged();
  if (before.iCloudSyncTitle != now.iCloudSyncTitle) emit iCloudSyncTitleChanged();
  if (before.iCloudSyncNote != now.iCloudSyncNote) emit iCloudSyncNoteChanged();
  if (before.storageInfoTitle != now.storageInfoTitle) emit storageInfoTitleChanged();
  if (before.storageLimitsTitle != now.storageLimitsTitle) emit storageLimitsTitleChanged();
  if (before.actionHistory != now.actionHistory) emit actionHistoryChanged();
  if (before.historyListTitle != now.historyListTitle) emit historyListTitleChanged();
}

}  // namespace velkaro::gui
