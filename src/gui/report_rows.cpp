#include "gui/report_rows.h"

#include "gui/qt_text.h"

namespace velkaro::gui {

QHash<int, QByteArray> CheckRow::roleNames() {
  return {
      {KeyRole, "key"},
      {CategoryRole, "category"},
      {NameRole, "name"},
      {ShadedRole, "shaded"},
      {ShadeColorRole, "shadeColor"},
      {HasReadingsRole, "hasReadings"},
      {FactoryValueRole, "factoryValue"},
      {FactoryDateRole, "factoryDate"},
      {FactoryMutedRole, "factoryMuted"},
      {ReadValueRole, "readValue"},
      {ReadDateRole, "readDate"},
      {ReadMutedRole, "readMuted"},
      {StatusLabelRole, "statusLabel"},
      {StatusIconRole, "statusIcon"},
      {StatusColorRole, "statusColor"},
      {DetailRole, "detail"},
      {TooltipRole, "tooltip"},
  };
}

QVariant CheckRow::value(int role) const {
  switch (role) {
    case KeyRole:
      return key;
    case CategoryRole:
      return category;
    case NameRole:
      return name;
    case ShadedRole:
      return shaded;
    case ShadeColorRole:
      return shadeColor;
    case HasReadingsRole:
      return !factoryValue.isEmpty();
    case FactoryValueRole:
      return factoryValue;
    case FactoryDateRole:
      return factoryDate;
    case FactoryMutedRole:
      return factoryMuted;
    case ReadValueRole:
      return readValue;
    case ReadDateRole:
      return readDate;
    case ReadMutedRole:
      return readMuted;
    case StatusLabelRole:
      return statusLabel;
    case StatusIconRole:
      return statusIcon;
    case StatusColorRole:
      return statusColor;
    case DetailRole:
      return detail;
    case TooltipRole:
      return tooltip;
    default:
      return {};
  }
}

ReportRows::ReportRows(Theme theme, QObject* parent)
    : RowsModel(parent), colors(std::move(theme)) {}

void ReportRows::reset(const std::vector<present::CheckGroup>& groups, bool anotherReport) {
  std::vector<CheckRow> next;
  for (const auto& g : groups)
    for (std::size_t i = 0; i < g.lines.size(); ++i) {
      const present::CheckLine& l = g.lines[i];
      next.push_back({
          .key = q(l.key),
          .category = i == 0 ? q(g.category) : QString(),
          .name = q(l.name),
          .shaded = l.shaded,
          .shadeColor = l.shaded ? tint(colors.text, 0.03) : QColor(Qt::transparent),
          .factoryValue = q(l.factory.value),
          .factoryDate = q(l.factory.date),
          .factoryMuted = l.factory.muted,
          .readValue = q(l.read.value),
          .readDate = q(l.read.date),
          .readMuted = l.read.muted,
          .statusLabel = q(l.statusLabel),
          .statusIcon = q(l.statusIcon),
          .statusColor = paintColor(colors, l.statusPaint),
          .detail = q(l.detail),
          .tooltip = q(l.tooltip),
      });
    }
  assign(std::move(next));
  if (anotherReport) emit anotherReportShown();
}

int ReportRows::rowOf(const QString& key) const {
  for (int i = 0; i < count(); ++i)
    if (at(i).key == key) return i;
  return -1;
}

}  // namespace velkaro::gui
