#include "gui/views/variant_rows.h"

namespace velkaro::gui {

int VariantRows::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : count();
}

QVariant VariantRows::data(const QModelIndex& index, int role) const {
  if (role != Qt::UserRole || !index.isValid() || index.row() >= count()) return {};
  return rows.at(index.row());
}

QHash<int, QByteArray> VariantRows::roleNames() const { return {{Qt::UserRole, "modelData"}}; }

void VariantRows::set(const QVariantList& next) {
  const int kept = std::min(count(), int(next.size()));
  for (int i = 0; i < kept; ++i) {
    if (rows.at(i) == next.at(i)) continue;
    rows[i] = next.at(i);
    emit dataChanged(index(i), index(i));
  }
  if (next.size() < rows.size()) {
    beginRemoveRows({}, int(next.size()), count() - 1);
    rows.erase(rows.begin() + next.size(), rows.end());
    endRemoveRows();
    emit countChanged();
  } else if (next.size() > rows.size()) {
    beginInsertRows({}, count(), int(next.size()) - 1);
    for (qsizetype i = rows.size(); i < next.size(); ++i) rows.push_back(next.at(i));
    endInsertRows();
    emit countChanged();
  }
}

}  // namespace velkaro::gui
