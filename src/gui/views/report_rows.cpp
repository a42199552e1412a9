#include "gui/views/report_rows.h"

#include "gui/views/qt_text.h"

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
  const present::CheckLine& l = line;
  switch (role) {
    case KeyRole:
      return q(l.key);
    case CategoryRole:
      return q(category);
    case NameRole:
      return q(l.name);
    case ShadedRole:
      return l.shaded;
    case ShadeColorRole:
      return shadeColor;
    case HasReadingsRole:
      return !l.factory.value.empty();
    case FactoryValueRole:
      return q(l.factory.value);
    case FactoryDateRole:
      return q(l.factory.date);
    case FactoryMutedRole:
      return l.factory.muted;
    case ReadValueRole:
      return q(l.read.value);
    case ReadDateRole:
      return q(l.read.date);
    case ReadMutedRole:
      return l.read.muted;
    case StatusLabelRole:
      return q(l.statusLabel);
    case StatusIconRole:
      return q(l.statusIcon);
    case StatusColorRole:
      return statusColor;
    case DetailRole:
      return q(l.detail);
    case TooltipRole:
      return q(l.tooltip);
    default:
      return {};
  }
}

bool CheckRow::sameRole(const CheckRow& other, int role) const {
  const present::CheckLine &a = line, &b = other.line;
  switch (role) {
    case KeyRole:
      return a.key == b.key;
    case CategoryRole:
      return category == other.category;
    case NameRole:
      return a.name == b.name;
    case ShadedRole:
      return a.shaded == b.shaded;
    case ShadeColorRole:
      return shadeColor == other.shadeColor;
    case HasReadingsRole:
      return a.factory.value.empty() == b.factory.value.empty();
    case FactoryValueRole:
      return a.factory.value == b.factory.value;
    case FactoryDateRole:
      return a.factory.date == b.factory.date;
    case FactoryMutedRole:
      return a.factory.muted == b.factory.muted;
    case ReadValueRole:
      return a.read.value == b.read.value;
    case ReadDateRole:
      return a.read.date == b.read.date;
    case ReadMutedRole:
      return a.read.muted == b.read.muted;
    case StatusLabelRole:
      return a.statusLabel == b.statusLabel;
    case StatusIconRole:
      return a.statusIcon == b.statusIcon;
    case StatusColorRole:
      return statusColor == other.statusColor;
    case DetailRole:
      return a.detail == b.detail;
    case TooltipRole:
      return a.tooltip == b.tooltip;
    default:
      return true;
  }
}

ReportRows::ReportRows(Palette theme, QObject* parent)
    : RowsModel(parent), colors(std::move(theme)) {}

void ReportRows::reset(const std::vector<present::CheckGroup>& groups, bool anotherReport) {
  std::vector<CheckRow> next;
  for (const auto& g : groups)
    for (std::size_t i = 0; i < g.lines.size(); ++i) {
      const present::CheckLine& l = g.lines[i];
      next.push_back({i == 0 ? g.category : std::string(), l,
                      l.shaded ? tint(colors.text, 0.03) : QColor(Qt::transparent),
                      paintColor(colors, l.statusPaint)});
    }
  assign(std::move(next));
  if (anotherReport) emit anotherReportShown();
}

int ReportRows::rowOf(const QString& key) const {
  for (int i = 0; i < count(); ++i)
    if (q(at(i).line.key) == key) return i;
  return -1;
}

}  // namespace velkaro::gui
