#include "gui/report_rows.h"

#include <algorithm>

#include "gui/qt_text.h"

namespace velkaro::gui {

ReportRows::ReportRows(Theme theme, QObject* parent)
    : QAbstractListModel(parent), colors(std::move(theme)) {}

void ReportRows::reset(const std::vector<present::CheckGroup>& groups) {
  std::vector<Entry> next;
  for (const auto& g : groups) {
    next.push_back({q(g.key), true, q(g.category), {}});
    for (const auto& line : g.lines) next.push_back({q(line.key), false, {}, line});
  }
  // The same rows in another language or masked otherwise: the list keeps its items and only
  // their texts change, which costs far less than making every visible line again.
  const bool sameShape = std::ranges::equal(
      entries, next, [](const Entry& a, const Entry& b) { return a.isCategory == b.isCategory; });
  if (sameShape && !entries.empty()) {
    entries = std::move(next);
    emit dataChanged(index(0), index(rowCount() - 1));
    return;
  }
  beginResetModel();
  entries = std::move(next);
  endResetModel();
}

int ReportRows::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(entries.size());
}

QVariant ReportRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Entry& e = entries[static_cast<std::size_t>(index.row())];
  const bool category = e.isCategory;
  const present::CheckLine& l = e.line;
  switch (role) {
    case KindRole:
      return category ? QStringLiteral("category") : QStringLiteral("check");
    case KeyRole:
      return e.key;
    case NameRole:
      return category ? e.category : q(l.name);
    case ShadedRole:
      return l.shaded;
    case ShadeColorRole:
      return l.shaded ? tint(colors.text, 0.03) : QColor(Qt::transparent);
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
      return paintColor(colors, l.statusPaint);
    case DetailRole:
      return q(l.detail);
    case TooltipRole:
      return q(l.tooltip);
    default:
      return {};
  }
}

QHash<int, QByteArray> ReportRows::roleNames() const {
  return {
      {KindRole, "kind"},
      {KeyRole, "key"},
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

int ReportRows::rowOf(const QString& key) const {
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].key == key) return static_cast<int>(i);
  return -1;
}

}  // namespace velkaro::gui
