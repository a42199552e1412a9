// Another phone's progress while one phone is shown: the controller names the phone that moved,
// and only that phone's sidebar row follows; nothing the main pane binds to is announced.
#include <QAbstractItemModelTester>
#include <QMetaProperty>
#include <QSignalSpy>
#include <memory>
#include <vector>

#include "overview_fixture.h"
#include "relay_gate.h"

namespace velkaro::gui::testing {
namespace {

class WindowProgress : public WithOverview {
 protected:
  void TearDown() override {
    gate->release();
    WithOverview::TearDown();
  }
  // A spy on every property's change signal of `o`.
  static std::vector<std::unique_ptr<QSignalSpy>> spyOnProperties(QObject* o) {
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    const QMetaObject* meta = o->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i)
      if (QMetaProperty p = meta->property(i); p.hasNotifySignal())
        spies.push_back(std::make_unique<QSignalSpy>(o, p.notifySignal()));
    return spies;
  }
  static QStringList fired(const std::vector<std::unique_ptr<QSignalSpy>>& spies) {
    QStringList out;
    for (const auto& s : spies)
      if (!s->isEmpty()) out << QString::fromLatin1(s->signal());
    return out;
  }
  std::shared_ptr<Gate> gate = std::make_shared<Gate>();
};

TEST_F(WindowProgress, AnotherPhonesInspectionLeavesTheShownPageAlone) {
  load();
  plugIn(kDana);
  ASSERT_TRUE(sim().attach(kEmil.deviceID));
  ASSERT_TRUE(eventually([&] { return inPhase(kEmil, phaseOverview); }));
  // Emil's inspection started from his page, held in its reading stage; then back to Dana's.
  sim().provideService("com.apple.mobile.diagnostics_relay",
                       [g = gate](const devsim::Phone&, Stream&) { g->hold(); });
  choose(kEmil);
  ASSERT_TRUE(
      eventually([&] { return item("inspectButton") && item("inspectButton")->isVisible(); }));
  click(item("inspectButton"));
  ASSERT_TRUE(eventually([&] { return inPhase(kEmil, phaseInspecting); }));
  choose(kDana);
  ASSERT_EQ(shell->shownUDID().toStdString(), kDana.udid);
  spin(30ms);

  QSignalSpy shown(app.get(), &App::shownChanged);
  QSignalSpy device(app.get(), &App::deviceChanged);
  // The row-by-row update keeps the model sound while it runs.
  QAbstractItemModelTester tester(shell->deviceModel(),
                                  QAbstractItemModelTester::FailureReportingMode::Fatal);
  QSignalSpy rows(shell->deviceModel(), &QAbstractItemModel::dataChanged);
  auto frame = spyOnProperties(shell.get());
  auto page = spyOnProperties(overviewModel.get());
  const int emilRow = [&] {
    for (int i = 0; i < shell->devices().count(); ++i)
      if (shell->devices().at(i).udid.toStdString() == kEmil.udid) return i;
    return -1;
  }();
  ASSERT_GE(emilRow, 0);

  gate->release();
  ASSERT_TRUE(eventually([&] { return !inPhase(kEmil, phaseInspecting); }, 60s));
  spin(30ms);

  // The rest of the collection and its end, all told as Emil's.
  EXPECT_GE(device.count(), 2);
  for (const auto& args : device) EXPECT_EQ(args.at(0).toString().toStdString(), kEmil.udid);
  EXPECT_EQ(shown.count(), 0);
  EXPECT_TRUE(fired(frame).isEmpty()) << fired(frame).join(", ").toStdString();
  EXPECT_TRUE(fired(page).isEmpty()) << fired(page).join(", ").toStdString();
  // His row followed; no other row was touched.
  ASSERT_GE(rows.count(), 1);
  for (const auto& args : rows) {
    EXPECT_EQ(args.at(0).toModelIndex().row(), emilRow);
    EXPECT_EQ(args.at(1).toModelIndex().row(), emilRow);
  }
  EXPECT_EQ(text(item("homeTitle")), shell->shownTitle());
}

}  // namespace
}  // namespace velkaro::gui::testing
