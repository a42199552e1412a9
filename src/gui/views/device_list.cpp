#include "gui/views/device_list.h"

#include <algorithm>

namespace velkaro::gui {

int DeviceList::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant DeviceList::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= count()) return {};
  const Row& r = at(index.row());
  switch (role) {
    case UdidRole:
      return r.udid;
    case TitleRole:
      return r.title;
    case SubtitleRole:
      return r.subtitle;
    case LinkRole:
      return r.link;
    case DotRole:
      return r.dot;
    case DotHollowRole:
      return r.dotHollow;
    case DotTipRole:
      return r.dotTip;
    case SelectedRole:
      return r.selected;
    default:
      return {};
  }
}

QHash<int, QByteArray> DeviceList::roleNames() const {
  return {{UdidRole, "udid"},     {TitleRole, "title"},      {SubtitleRole, "subtitle"},
          {LinkRole, "link"},     {DotRole, "dot"},          {DotHollowRole, "dotHollow"},
          {DotTipRole, "dotTip"}, {SelectedRole, "selected"}};
}

void DeviceList::update(std::vector<Row> next) {
  const int before = count();
  auto listed = [&](const QString& udid) {
    return std::any_of(next.begin(), next.end(), [&](const Row& r) { return r.udid == udid; });
  };
  for (int i = count() - 1; i >= 0; --i) {
    if (listed(at(i).udid)) continue;
    beginRemoveRows({}, i, i);
    rows.erase(rows.begin() + i);
    endRemoveRows();
  }
  // Phones keep their order and new ones come in where they stand, so what is left is in order.
  for (std::size_t j = 0; j < next.size(); ++j) {
    const int row = static_cast<int>(j);
    if (j < rows.size() && rows[j].udid == next[j].udid) {
      if (rows[j] == next[j]) continue;
      rows[j] = next[j];
      emit dataChanged(index(row), index(row));
      continue;
    }
    auto elsewhere = std::find_if(rows.begin() + static_cast<std::ptrdiff_t>(j), rows.end(),
                                  [&](const Row& r) { return r.udid == next[j].udid; });
    if (elsewhere != rows.end()) {
      // Out of order (not expected): start over rather than guess.
      beginResetModel();
      rows = std::move(next);
      endResetModel();
      if (count() != before) emit countChanged();
      return;
    }
    beginInsertRows({}, row, row);
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(j), next[j]);
    endInsertRows();
  }
  if (count() != before) emit countChanged();
}

}  // namespace velkaro::gui
