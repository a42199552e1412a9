#include "gui/views/report_rows.h"

#include <algorithm>
#include <iterator>

#include "gui/views/qt_text.h"

namespace velkaro::gui {

ReportRows::ReportRows(Palette theme, QObject* parent)
    : QAbstractListModel(parent), colors(std::move(theme)) {}

void ReportRows::reset(const std::vector<present::CheckGroup>& groups, bool anotherReport) {
  std::vector<Entry> next;
  for (const auto& g : groups)
    for (std::size_t i = 0; i < g.lines.size(); ++i)
      next.push_back({q(g.lines[i].key), i == 0 ? q(g.category) : QString(), g.lines[i]});
  // Changed in place, row by row, never reset: the list keeps its items, and a row's item hears
  // only of the roles that changed, which costs far less than making every visible line again.
  if (next.size() < entries.size()) {
    beginRemoveRows({}, static_cast<int>(next.size()), rowCount() - 1);
    entries.resize(next.size());
    endRemoveRows();
  }
  const std::size_t kept = entries.size();
  for (std::size_t i = 0; i < kept; ++i) {
    const QList<int> roles = changedRoles(entries[i], next[i]);
    entries[i] = std::move(next[i]);
    if (!roles.isEmpty())
      emit dataChanged(index(static_cast<int>(i)), index(static_cast<int>(i)), roles);
  }
  if (next.size() > kept) {
    beginInsertRows({}, static_cast<int>(kept), static_cast<int>(next.size()) - 1);
    std::move(next.begin() + static_cast<std::ptrdiff_t>(kept), next.end(),
              std::back_inserter(entries));
    endInsertRows();
  }
  if (anotherReport) emit anotherReportShown();
}

QList<int> ReportRows::changedRoles(const Entry& before, const Entry& after) const {
  QList<int> roles;
  for (int role = KeyRole; role <= TooltipRole; ++role)
    if (value(before, role) != value(after, role)) roles.push_back(role);
  return roles;
}

int ReportRows::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(entries.size());
}

QVariant ReportRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  return value(entries[static_cast<std::size_t>(index.row())], role);
}

QVariant ReportRows::value(const Entry& e, int role) const {
  const present::CheckLine& l = e.line;
  switch (role) {
    case KeyRole:
      return e.key;
    case CategoryRole:
      return e.category;
    case NameRole:
      return q(l.name);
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

int ReportRows::rowOf(const QString& key) const {
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].key == key) return static_cast<int>(i);
  return -1;
}

}  // namespace velkaro::gui
