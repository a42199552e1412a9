#include "gui/views/overview_cards.h"

#include <utility>

namespace velkaro::gui {

OverviewBattery::OverviewBattery(QObject* parent)
    : QObject(parent), rowItems({"icon", "label", "value"}) {}

void OverviewBattery::set(Values next) {
  if (next == now) return;
  const Values before = std::exchange(now, std::move(next));
  // The rows first: a binding that a signal below wakes may count them.
  rowItems.set(now.rows);
  if (before.title != now.title) emit titleChanged();
  if (before.hasBattery != now.hasBattery) emit hasBatteryChanged();
  if (before.hasBadge != now.hasBadge) emit hasBadgeChanged();
  if (before.badgeText != now.badgeText) emit badgeTextChanged();
  if (before.badgeColor != now.badgeColor) emit badgeColorChanged();
  if (before.bolt != now.bolt) emit boltChanged();
  if (before.watts != now.watts) emit wattsChanged();
  if (before.note != now.note) emit noteChanged();
}

void OverviewStorage::set(Values next) {
  if (next == now) return;
  const Values before = std::exchange(now, std::move(next));
  if (before.shown != now.shown) emit shownChanged();
  if (before.title != now.title) emit titleChanged();
  if (before.hasDetails != now.hasDetails) emit hasDetailsChanged();
  if (before.showUsage != now.showUsage) emit showUsageChanged();
  if (before.usedFraction != now.usedFraction) emit usedFractionChanged();
  if (before.trackColor != now.trackColor) emit trackColorChanged();
  if (before.usedLabel != now.usedLabel) emit usedLabelChanged();
  if (before.usedText != now.usedText) emit usedTextChanged();
  if (before.usedColor != now.usedColor) emit usedColorChanged();
  if (before.freeLabel != now.freeLabel) emit freeLabelChanged();
  if (before.freeText != now.freeText) emit freeTextChanged();
  if (before.freeColor != now.freeColor) emit freeColorChanged();
}

OverviewInspection::OverviewInspection(QObject* parent)
    : QObject(parent), categoryItems({"label", "hasStatus", "icon", "color", "tooltip"}) {}

void OverviewInspection::set(Values next) {
  if (next == now) return;
  const Values before = std::exchange(now, std::move(next));
  categoryItems.set(now.categories);
  if (before.hasReport != now.hasReport) emit hasReportChanged();
  if (before.canInspect != now.canInspect) emit canInspectChanged();
  if (before.verdictText != now.verdictText) emit verdictTextChanged();
  if (before.verdictColor != now.verdictColor) emit verdictColorChanged();
  if (before.lastInspected != now.lastInspected) emit lastInspectedChanged();
  if (before.hasHistory != now.hasHistory) emit hasHistoryChanged();
}

}  // namespace velkaro::gui
