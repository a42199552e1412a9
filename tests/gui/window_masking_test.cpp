// The window's masked report page of phones whose identifiers are hostile: a 1 MiB serial and
// logic-board serial, identifiers that read as report words, a serial that reads as a path. No
// text on the page shows an identifier of the phone's unmasked JSON, nor a mark.
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "../support/identifier_leaks.h"
#include "devsim/hostile.h"
#include "gui/report_rows.h"
#include "gui/report_view.h"
#include "inspect/report/report_json.h"
#include "window_fixture.h"
#include "window_texts.h"

namespace velkaro::gui::testing {
namespace {

using devsim::kEmil;

class WindowMasking : public WithWindow, public ::testing::WithParamInterface<devsim::Hostility> {
 protected:
  void SetUp() override {
    WithWindow::SetUp();
    harness->sim().stop();
    auto h = devsim::Harness::startHostile(GetParam());
    ASSERT_TRUE(h) << h.error().text();
    harness = std::move(*h);
    env.mux.Address = usbmux::addressFrom(harness->socketAddress());
    for (const auto& p : sim().phones())
      for (const auto& l : p.links) (void)sim().detach(l.deviceId);
  }
  void click(QQuickItem* target) {
    ASSERT_TRUE(target);
    QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
    spin(30ms);
  }
};

TEST_P(WindowMasking, TheMaskedPageShowsNoIdentifier) {
  startApp();
  ASSERT_NO_FATAL_FAILURE(loadMain());
  ASSERT_TRUE(sim().attach(kEmil.deviceID));
  ASSERT_TRUE(eventually([&] { return inPhase(kEmil, phaseOverview); }));
  auto emil = find(kEmil.udid);
  // Hidden before the report is first shown: the page never lays out a whole identifier.
  app->setHideIDs(true);
  app->inspectDevice(emil);
  ASSERT_TRUE(eventually([&] { return emil->phase == phaseReport; }, 60s));
  app->select(kEmil.udid);
  app->announceEverything();
  spin(50ms);
  const auto ids = test_support::identifiersToHide(*inspect::JSON(*emil->reportIn("en")));
  const std::string page = windowTexts(window->contentItem(), *reportModel->rows());
  test_support::expectNoneShown(page, ids);
  ASSERT_NO_FATAL_FAILURE(click(item("overviewButton")));
  spin(50ms);
  test_support::expectNoneShown(windowTexts(window->contentItem(), *reportModel->rows()), ids);
}

INSTANTIATE_TEST_SUITE_P(, WindowMasking,
                         ::testing::Values(devsim::Hostility::LongIdentifiers,
                                           devsim::Hostility::IdentifierWords,
                                           devsim::Hostility::PathSerial));

}  // namespace
}  // namespace velkaro::gui::testing
