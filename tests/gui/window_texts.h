// Every text the window shows, for tests that look for what must not be on screen: the visible
// items' texts and every line of the report's checks table, whether the list made it or not.
#pragma once

#include <QAbstractItemModel>
#include <QQuickItem>
#include <functional>
#include <string>

namespace velkaro::gui::testing {

inline std::string windowTexts(QQuickItem* root, QAbstractItemModel& rows) {
  std::string out;
  std::function<void(QQuickItem*)> walk = [&](QQuickItem* at) {
    if (!at->isVisible()) return;
    if (const QVariant t = at->property("text"); t.isValid())
      out += t.toString().toStdString() + "\n";
    for (QQuickItem* child : at->childItems()) walk(child);
  };
  walk(root);
  for (int i = 0; i < rows.rowCount(); ++i)
    for (int role : rows.roleNames().keys())
      out += rows.data(rows.index(i, 0), role).toString().toStdString() + "\n";
  return out;
}

}  // namespace velkaro::gui::testing
