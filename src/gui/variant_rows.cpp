#include "gui/variant_rows.h"

namespace velkaro::gui {

int VariantRows::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : count();
}

QVariant VariantRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= count()) return {};
  const QVariant& row = rows.at(index.row());
  if (keys.isEmpty()) return role == Qt::UserRole ? row : QVariant();
  const qsizetype key = role - Qt::UserRole;
  if (key < 0 || key >= keys.size()) return {};
  return row.toMap().value(QString::fromLatin1(keys.at(key)));
}

QHash<int, QByteArray> VariantRows::roleNames() const {
  if (keys.isEmpty()) return {{Qt::UserRole, "modelData"}};
  QHash<int, QByteArray> out;
  for (qsizetype i = 0; i < keys.size(); ++i) out.insert(Qt::UserRole + int(i), keys.at(i));
  return out;
}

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
