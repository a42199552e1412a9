// Unplugging the shown phone in each of its phases, with a second phone plugged in: the window
// never shows the other phone's data under the unplugged one's page or dialog, and a finished
// report stays readable and exportable until the user moves on.
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "devsim/control.h"
#include "inspect/report/report_text.h"
#include "locales/locales.h"
#include "overview_fixture.h"

namespace velkaro::gui::testing {
namespace {

class WindowUnplug : public WithOverview {
 protected:
  void control(const std::string& line) {
    auto done = devsim::runControl(sim(), line);
    ASSERT_TRUE(done) << done.error().text();
  }
  // Plugs Emil in, waits for `ph` and shows his page.
  void plugEmil(phase ph) {
    ASSERT_TRUE(sim().attach(kEmil.deviceID));
    ASSERT_TRUE(eventually([&] { return inPhase(kEmil, ph); }));
    choose(kEmil);
  }
  void unplugEmil() {
    ASSERT_TRUE(sim().detach(kEmil.deviceID));
    spin(100ms);
  }
  void expectDanasOverview() {
    EXPECT_EQ(find(kEmil.udid), nullptr);
    EXPECT_TRUE(item("overviewLoader")->isVisible());
    EXPECT_EQ(text(item("homeTitle")), QString::fromStdString(find(kDana.udid)->title("en")));
    for (const char* d : {"detailsDialog", "batteryDialog", "storageDialog", "icloudDialog"})
      EXPECT_FALSE(isOpen(d)) << d;
  }
};

TEST_F(WindowUnplug, InEachPhase) {
  load();
  plugIn(kDana);

  // Before the phone trusts this computer: asking to pair, then refused.
  struct Early {
    const char* command;
    phase ph;
    const char* panel;
  };
  for (const Early& e :
       {Early{"lock ", phasePairing, "pairing"}, Early{"deny ", phaseFailed, "error"}}) {
    SCOPED_TRACE(e.panel);
    control(e.command + std::string(kEmil.udid));
    ASSERT_NO_FATAL_FAILURE(plugEmil(e.ph));
    EXPECT_TRUE(item(e.panel)->isVisible());
    unplugEmil();
    expectDanasOverview();
  }
  control(std::string("trust ") + kEmil.udid);
  {
    SCOPED_TRACE("overview with its battery dialog open");
    ASSERT_NO_FATAL_FAILURE(plugEmil(phaseOverview));
    click(item("batteryDetailsButton"));
    ASSERT_TRUE(eventually([&] { return isOpen("batteryDialog"); }, 2s));
    unplugEmil();
    expectDanasOverview();
    EXPECT_FALSE(app->dialogOpen(DetailDialog::Battery));
  }
  {
    SCOPED_TRACE("report");
    ASSERT_NO_FATAL_FAILURE(plugEmil(phaseOverview));
    click(item("inspectButton"));
    ASSERT_TRUE(eventually([&] { return inPhase(kEmil, phaseReport); }, 60s));
    spin(30ms);
    const auto report = find(kEmil.udid)->reportIn("en");
    unplugEmil();
    // Still Emil's report, saying the phone is gone; it can still be copied.
    EXPECT_TRUE(item("reportLoader")->isVisible());
    EXPECT_TRUE(item("goneNotice")->isVisible());
    EXPECT_FALSE(item("inspectAgain")->isEnabled());
    EXPECT_EQ(shell->devices().at(1).subtitle, "Disconnected");
    click(item("copy"));
    ASSERT_FALSE(clipboard.empty());
    EXPECT_EQ(clipboard.back(), inspect::Text(*report));

    // Plugged back, the report is still there and can be inspected again.
    ASSERT_TRUE(sim().attach(kEmil.deviceID));
    ASSERT_TRUE(eventually([&] { return !item("goneNotice")->isVisible(); }));
    EXPECT_TRUE(item("reportLoader")->isVisible());
    EXPECT_TRUE(item("inspectAgain")->isEnabled());

    // Gone again and the user moves on: the report is let go.
    unplugEmil();
    choose(kDana);
    expectDanasOverview();
  }
}

TEST_F(WindowUnplug, ADialogBelongsToItsPhone) {
  load();
  plugIn(kDana);
  plugIn(kEmil);
  click(item(QString("device:") + kDana.udid));
  click(item("batteryDetailsButton"));
  ASSERT_TRUE(eventually([&] { return isOpen("batteryDialog"); }, 2s));
  const QString danaTitle = QString::fromStdString(find(kDana.udid)->title("en"));
  EXPECT_EQ(text(item("dialogDevice", dialogContent("batteryDialog"))), danaTitle);

  // The selection moves while the dialog is open (the modal dialog keeps the mouse from the
  // sidebar, so the controller is told directly): it closes and stays closed on the way back.
  app->select(kEmil.udid);
  ASSERT_TRUE(eventually([&] { return !isOpen("batteryDialog"); }, 2s));
  app->select(kDana.udid);
  spin(80ms);
  EXPECT_FALSE(isOpen("batteryDialog"));
}

}  // namespace
}  // namespace velkaro::gui::testing
