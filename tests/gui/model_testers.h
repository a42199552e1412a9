// Qt's model tester on every list model a window's view models expose, found through their
// properties (and their typed parts' properties), so that every window test checks the models'
// announcements against what they hold. A complaint of the tester fails the running test.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAbstractItemModelTester>
#include <QMetaProperty>
#include <QObject>
#include <QPointer>
#include <QString>
#include <set>
#include <vector>

namespace velkaro::gui::testing {

class ModelTesters {
 public:
  explicit ModelTesters(const std::vector<QObject*>& viewModels) {
    previous = qInstallMessageHandler(&ModelTesters::report);
    std::set<QObject*> seen;
    for (QObject* o : viewModels) watch(o, seen, 0);
  }
  ~ModelTesters() {
    for (const QPointer<QAbstractItemModelTester>& t : testers) delete t.data();
    qInstallMessageHandler(previous);
  }
  ModelTesters(const ModelTesters&) = delete;
  ModelTesters& operator=(const ModelTesters&) = delete;

  std::size_t size() const { return testers.size(); }

 private:
  void watch(QObject* o, std::set<QObject*>& seen, int depth) {
    if (!o || depth > 3 || !seen.insert(o).second) return;
    if (auto* model = qobject_cast<QAbstractItemModel*>(o)) {
      // A child of its model, gone with it: a test may drop a view model before the window.
      testers.emplace_back(new QAbstractItemModelTester(
          model, QAbstractItemModelTester::FailureReportingMode::Warning, model));
      return;
    }
    const QMetaObject* meta = o->metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
      const QMetaProperty p = meta->property(i);
      if (p.metaType().flags().testFlag(QMetaType::PointerToQObject))
        watch(p.read(o).value<QObject*>(), seen, depth + 1);
    }
  }

  static void report(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (context.category && QString(context.category).startsWith("qt.modeltest")) {
      if (type != QtDebugMsg && type != QtInfoMsg)
        ADD_FAILURE() << "model tester: " << text.toStdString();
      return;
    }
    if (previous) previous(type, context, text);
  }

  static inline QtMessageHandler previous = nullptr;
  std::vector<QPointer<QAbstractItemModelTester>> testers;
};

}  // namespace velkaro::gui::testing
