#include "gui/views/overview_sections.h"

#include <algorithm>

namespace velkaro::gui {

int OverviewSections::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(sections.size());
}

QVariant OverviewSections::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Held& s = sections.at(index.row());
  switch (role) {
    case Title:
      return s.title;
    case Note:
      return s.note;
    case Fields:
      return QVariant::fromValue(s.fields.get());
    default:
      return {};
  }
}

QHash<int, QByteArray> OverviewSections::roleNames() const {
  return {{Title, "title"}, {Note, "note"}, {Fields, "fields"}};
}

void OverviewSections::set(const std::vector<Section>& next) {
  const std::size_t kept = std::min(sections.size(), next.size());
  for (std::size_t i = 0; i < kept; ++i) {
    Held& s = sections[i];
    s.fields->set(next[i].fields);
    if (s.title == next[i].title && s.note == next[i].note) continue;
    s.title = next[i].title;
    s.note = next[i].note;
    emit dataChanged(index(int(i)), index(int(i)), {Title, Note});
  }
  if (next.size() < sections.size()) {
    beginRemoveRows({}, int(next.size()), rowCount() - 1);
    sections.erase(sections.begin() + std::ptrdiff_t(next.size()), sections.end());
    endRemoveRows();
  } else if (next.size() > sections.size()) {
    beginInsertRows({}, rowCount(), int(next.size()) - 1);
    for (std::size_t i = sections.size(); i < next.size(); ++i) {
      auto fields = std::make_unique<VariantRows>(QList<QByteArray>{"label", "value", "raw"}, this);
      fields->set(next[i].fields);
      sections.push_back({next[i].title, next[i].note, std::move(fields)});
    }
    endInsertRows();
  }
}

}  // namespace velkaro::gui
