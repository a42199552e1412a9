// The one in-place diff of the window's list models: what a view over it hears for each kind
// of change, since a view that hears more remakes items, and one that hears less shows old rows.
#include "gui/rows/rows_model.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <string>
#include <vector>

namespace velkaro::gui {
namespace {

struct Item {
  enum Role { KeyRole = Qt::UserRole + 1, NameRole, MarkRole };
  QString key, name, mark;

  static QHash<int, QByteArray> roleNames() {
    return {{KeyRole, "key"}, {NameRole, "name"}, {MarkRole, "mark"}};
  }
  QVariant value(int role) const {
    return role == KeyRole ? key : role == NameRole ? name : role == MarkRole ? mark : QVariant();
  }
};

// Rows from "key:name:mark" words.
std::vector<Item> rowsOf(std::initializer_list<const char*> words) {
  std::vector<Item> out;
  for (const char* w : words) {
    const QStringList parts = QString(w).split(':');
    out.push_back({parts[0], parts[1], parts[2]});
  }
  return out;
}

// What the model announced, in order: "changed 1 name", "changed 0 *" (every role),
// "removed 1-2", "inserted 3-3", "reset".
struct Heard {
  explicit Heard(QAbstractItemModel& m) {
    QObject::connect(&m, &QAbstractItemModel::dataChanged,
                     [this](const QModelIndex& a, const QModelIndex& b, const QList<int>& roles) {
                       std::string said = "changed " + std::to_string(a.row());
                       if (b.row() != a.row()) said += "-" + std::to_string(b.row());
                       if (roles.isEmpty()) said += " *";
                       for (int r : roles) said += r == Item::NameRole ? " name" : " other";
                       log.push_back(said);
                     });
    QObject::connect(&m, &QAbstractItemModel::rowsRemoved,
                     [this](const QModelIndex&, int a, int b) {
                       log.push_back("removed " + std::to_string(a) + "-" + std::to_string(b));
                     });
    QObject::connect(&m, &QAbstractItemModel::rowsInserted,
                     [this](const QModelIndex&, int a, int b) {
                       log.push_back("inserted " + std::to_string(a) + "-" + std::to_string(b));
                     });
    QObject::connect(&m, &QAbstractItemModel::modelReset, [this] { log.push_back("reset"); });
  }
  std::vector<std::string> log;
};

TEST(RowsModel, AnnouncesOnlyWhatChanged) {
  const auto three = rowsOf({"a:Ann:x", "b:Ben:x", "c:Cy:x"});
  struct Case {
    const char* name;
    std::vector<Item> next;
    bool keyed;
    std::vector<std::string> heard;
  } cases[] = {
      {"the same rows", three, false, {}},
      {"one role of one row", rowsOf({"a:Ann:x", "b:Bea:x", "c:Cy:x"}), false, {"changed 1 name"}},
      {"every role of a row", rowsOf({"a:Ann:x", "q:Quin:y", "c:Cy:x"}), false, {"changed 1 *"}},
      {"fewer rows: the tail goes", rowsOf({"a:Ann:x"}), false, {"removed 1-2"}},
      {"more rows: the tail comes",
       rowsOf({"a:Ann:x", "b:Ben:x", "c:Cy:x", "d:Di:x"}),
       false,
       {"inserted 3-3"}},
      {"positional: a row gone from the middle shifts the rest in place",
       rowsOf({"a:Ann:x", "c:Cy:x"}),
       false,
       {"removed 2-2", "changed 1 other name"}},
      {"keyed: a row gone from the middle is removed there",
       rowsOf({"a:Ann:x", "c:Cy:x"}),
       true,
       {"removed 1-1"}},
      {"keyed: a new row comes in where it stands",
       rowsOf({"a:Ann:x", "n:Nia:x", "b:Ben:x", "c:Cy:x"}),
       true,
       {"inserted 1-1"}},
      {"keyed: a kept row changes in place",
       rowsOf({"a:Ann:x", "b:Ben:y", "c:Cy:x"}),
       true,
       {"changed 1 other"}},
      {"keyed: rows out of order start over",
       rowsOf({"c:Cy:x", "a:Ann:x", "b:Ben:x"}),
       true,
       {"reset"}},
  };
  for (const Case& c : cases) {
    RowsModel<Item> model;
    model.assign(three);
    QAbstractItemModelTester tester(&model,
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    Heard heard(model);
    if (c.keyed)
      model.assignKeyed(c.next, [](const Item& i) { return i.key; });
    else
      model.assign(c.next);
    EXPECT_EQ(heard.log, c.heard) << c.name;
    ASSERT_EQ(model.count(), static_cast<int>(c.next.size())) << c.name;
    for (int i = 0; i < model.count(); ++i)
      for (int role : {Item::KeyRole, Item::NameRole, Item::MarkRole})
        EXPECT_EQ(model.data(model.index(i), role), c.next[static_cast<std::size_t>(i)].value(role))
            << c.name << " row " << i;
  }
}

}  // namespace
}  // namespace velkaro::gui
