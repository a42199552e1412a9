#include "gui/views/variant_rows.h"

namespace velkaro::gui {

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
  for (const QVariant& v : next) rows.push_back({v});
  assign(std::move(rows));
  if (count() != before) emit countChanged();
}

}  // namespace velkaro::gui
