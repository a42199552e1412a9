// RowsModel<Row>: a list model over plain rows that is changed in place. Given the new rows it
// announces each changed row with only the roles whose values changed, and removes or adds rows
// at the end (or, keyed, where they stand); it resets only when keyed rows came out of order.
// A view over it keeps its delegates, and a delegate hears only of what changed in its row,
// which costs far less than making the items again.
//
// A Row names its roles and reads them:
//   static QHash<int, QByteArray> roleNames();
//   QVariant value(int role) const;
// and may compare them without reading them (bool sameRole(const Row&, int role) const).
//
// moc cannot see through a template base, and the type information would then describe a
// subclass as no object at all; the template adds no meta-object of its own, so a subclass
// names QAbstractListModel as its base under Q_MOC_RUN.
#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QVariant>
#include <algorithm>
#include <concepts>
#include <iterator>
#include <utility>
#include <vector>

namespace velkaro::gui {

template <typename Row>
concept ListRow = requires(const Row& row, int role) {
  { Row::roleNames() } -> std::convertible_to<QHash<int, QByteArray>>;
  { row.value(role) } -> std::convertible_to<QVariant>;
};

// A row that can tell whether a role's value differs without making the values, for rows whose
// values are costly to make.
template <typename Row>
concept RoleComparable = requires(const Row& row, int role) {
  { row.sameRole(row, role) } -> std::convertible_to<bool>;
};

template <ListRow Row>
class RowsModel : public QAbstractListModel {
 public:
  explicit RowsModel(QObject* parent = nullptr)
      : QAbstractListModel(parent), names(Row::roleNames()), roles(names.keys()) {
    std::sort(roles.begin(), roles.end());
  }
  // For rows whose roles are known only when the model is made.
  RowsModel(QHash<int, QByteArray> roleNames, QObject* parent)
      : QAbstractListModel(parent), names(std::move(roleNames)), roles(names.keys()) {
    std::sort(roles.begin(), roles.end());
  }

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : count();
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
      return {};
    return at(index.row()).value(role);
  }
  QHash<int, QByteArray> roleNames() const override { return names; }

  int count() const { return static_cast<int>(items.size()); }
  const Row& at(int i) const { return items.at(static_cast<std::size_t>(i)); }
  const std::vector<Row>& rows() const { return items; }

  // Row i of `next` takes the place of row i; the tail is removed or added.
  void assign(std::vector<Row> next) {
    if (next.size() < items.size()) {
      beginRemoveRows({}, static_cast<int>(next.size()), count() - 1);
      items.resize(next.size());
      endRemoveRows();
    }
    const std::size_t kept = items.size();
    for (std::size_t i = 0; i < kept; ++i) replace(i, std::move(next[i]));
    if (next.size() > kept) {
      beginInsertRows({}, static_cast<int>(kept), static_cast<int>(next.size()) - 1);
      std::move(next.begin() + static_cast<std::ptrdiff_t>(kept), next.end(),
                std::back_inserter(items));
      endInsertRows();
    }
  }

  // Rows are matched by `keyOf(row)`: rows whose key left are removed, new keys are inserted
  // where they stand, rows of a kept key are changed in place. Kept rows are expected in their
  // old order; when they are not, the model starts over rather than guess.
  template <typename KeyOf>
  void assignKeyed(std::vector<Row> next, KeyOf keyOf) {
    auto listed = [&](const auto& key) {
      return std::any_of(next.begin(), next.end(), [&](const Row& r) { return keyOf(r) == key; });
    };
    for (int i = count() - 1; i >= 0; --i) {
      if (listed(keyOf(at(i)))) continue;
      beginRemoveRows({}, i, i);
      items.erase(items.begin() + i);
      endRemoveRows();
    }
    for (std::size_t j = 0; j < next.size(); ++j) {
      if (j < items.size() && keyOf(items[j]) == keyOf(next[j])) {
        replace(j, std::move(next[j]));
        continue;
      }
      const auto elsewhere =
          std::find_if(items.begin() + static_cast<std::ptrdiff_t>(j), items.end(),
                       [&](const Row& r) { return keyOf(r) == keyOf(next[j]); });
      if (elsewhere != items.end()) {
        beginResetModel();
        items = std::move(next);
        endResetModel();
        return;
      }
      const int row = static_cast<int>(j);
      beginInsertRows({}, row, row);
      items.insert(items.begin() + row, std::move(next[j]));
      endInsertRows();
    }
  }

 private:
  // Announces only the roles whose values differ, and nothing for an equal row.
  void replace(std::size_t i, Row next) {
    // An equal row is passed over at once; with one role, comparing that role is the same test.
    if constexpr (std::equality_comparable<Row>)
      if (roles.size() > 1 && items[i] == next) return;
    QList<int> changed;
    for (int role : roles)
      if (!sameIn(items[i], next, role)) changed.push_back(role);
    items[i] = std::move(next);
    if (changed.isEmpty()) return;
    // Every role changed is said as Qt says it, with no roles: a delegate that reads a one-role
    // model's row as "modelData" hears of nothing else.
    if (changed.size() == roles.size()) changed.clear();
    const QModelIndex at = index(static_cast<int>(i));
    emit dataChanged(at, at, changed);
  }

  static bool sameIn(const Row& a, const Row& b, int role) {
    if constexpr (RoleComparable<Row>)
      return a.sameRole(b, role);
    else
      return a.value(role) == b.value(role);
  }

  QHash<int, QByteArray> names;
  QList<int> roles;
  std::vector<Row> items;
};

}  // namespace velkaro::gui
