#include "gui/views/overview_details.h"

#include <utility>

namespace velkaro::gui {

OverviewBatteryDetails::OverviewBatteryDetails(QObject* parent)
    : QObject(parent),
      chargeItems(kKeyValueRoles),
      healthItems(kKeyValueRoles),
      readingItems(kKeyValueRoles),
      noteItems({"note"}) {}

void OverviewBatteryDetails::set(Values next) {
  if (next == now) return;
  const Values before = std::exchange(now, std::move(next));
  chargeItems.set(now.chargeRows);
  healthItems.set(now.healthRows);
  readingItems.set(now.readings);
  noteItems.set(now.notes);
  if (before.level != now.level) emit levelChanged();
  if (before.ringShown != now.ringShown) emit ringShownChanged();
  if (before.ringLabel != now.ringLabel) emit ringLabelChanged();
  if (before.ringFraction != now.ringFraction) emit ringFractionChanged();
  if (before.ringColor != now.ringColor) emit ringColorChanged();
}

OverviewStorageDetails::OverviewStorageDetails(QObject* parent)
    : QObject(parent),
      legendItems({"label", "bytes", "color"}),
      infoItems(kKeyValueRoles),
      limitItems(kKeyValueRoles) {}

void OverviewStorageDetails::set(Values next) {
  if (next == now) return;
  const Values before = std::exchange(now, std::move(next));
  legendItems.set(now.legend);
  infoItems.set(now.info);
  limitItems.set(now.limits);
  if (before.title != now.title) emit titleChanged();
  if (before.showUsage != now.showUsage) emit showUsageChanged();
  if (before.total != now.total) emit totalChanged();
  if (before.usage != now.usage) emit usageChanged();
  if (before.appsNote != now.appsNote) emit appsNoteChanged();
}

OverviewICloudDetails::OverviewICloudDetails(QObject* parent)
    : QObject(parent), syncItems(kKeyValueRoles), backupItems(kKeyValueRoles) {}

void OverviewICloudDetails::set(const QVariantList& syncRows, const QVariantList& backupRows) {
  syncItems.set(syncRows);
  backupItems.set(backupRows);
}

OverviewHistoryList::OverviewHistoryList(QObject* parent)
    : QObject(parent), rowItems({"storedId", "time", "verdict", "color", "issue"}) {}

void OverviewHistoryList::set(const QString& message, const QVariantList& rows) {
  rowItems.set(rows);
  if (message == text) return;
  text = message;
  emit messageChanged();
}

}  // namespace velkaro::gui
