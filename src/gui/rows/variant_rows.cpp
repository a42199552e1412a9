#include "gui/rows/variant_rows.h"

#include <utility>

namespace velkaro::gui {
namespace {

QHash<int, QByteArray> namesOf(const QList<QByteArray>& keys) {
  QHash<int, QByteArray> out;
  for (qsizetype i = 0; i < keys.size(); ++i) out.insert(Qt::UserRole + int(i), keys.at(i));
  return out;
}

}  // namespace

QVariant VariantRow::value(int role) const {
  if (!keys || keys->isEmpty()) return role == Qt::UserRole ? data : QVariant();
  const qsizetype key = role - Qt::UserRole;
  if (key < 0 || key >= keys->size()) return {};
  return data.toMap().value(QString::fromLatin1(keys->at(key)));
}

VariantRows::VariantRows(QList<QByteArray> roles, QObject* parent)
    : RowsModel(namesOf(roles), parent),
      keys(std::make_shared<const QList<QByteArray>>(std::move(roles))) {}

QVariantList VariantRows::list() const {
  QVariantList out;
  out.reserve(count());
  for (const VariantRow& row : rows()) out.push_back(row.data);
  return out;
}

void VariantRows::set(const QVariantList& next) {
  const int before = count();
  std::vector<VariantRow> rows;
  rows.reserve(static_cast<std::size_t>(next.size()));
  for (const QVariant& v : next) rows.push_back({v, keys});
  assign(std::move(rows));
  if (count() != before) emit countChanged();
}

}  // namespace velkaro::gui
