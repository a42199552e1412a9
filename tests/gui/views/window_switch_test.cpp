// Several phones at once, each in another phase, and a person clicking between them: the page on
// screen is always the selected phone's, right after the click and after the next status update
// of any phone, and the page's buttons act on that phone.
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <random>

#include "devsim/control.h"
#include "gui/present/overview/inspect_card.h"
#include "gui/present/report/verdict_card.h"
#include "gui/present/text.h"
#include "inspect/record/error_text.h"
#include "inspect/report/report_text.h"
#include "locales/locales.h"
#include "overview_fixture.h"
#include "relay_gate.h"

namespace velkaro::gui::testing {
namespace {

using devsim::kAnna;
using devsim::kClara;
using devsim::kDana;
using devsim::kEmil;
using devsim::kFarah;

class WindowSwitch : public WithOverview {
 protected:
  void SetUp() override {
    WithOverview::SetUp();
    env.saveDialog = [this](const SaveRequest& r, std::function<void(std::string)> done) {
      proposed.push_back(r.proposedName);
      done("");  // cancelled
    };
  }
  void TearDown() override {
    gate->release();
    WithOverview::TearDown();
  }

  void control(const std::string& line) {
    auto done = devsim::runControl(sim(), line);
    ASSERT_TRUE(done) << done.error().text();
  }
  void click(QQuickItem* it) {
    ASSERT_TRUE(it);
    ASSERT_TRUE(it->isVisible());
    QPointF centre = it->mapToScene(QPointF(it->width() / 2, it->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
  }
  // Waits until some phone's state changed through a posted update (a pairing retry at least).
  void nextStatusUpdate() {
    int seen = 0;
    auto c = QObject::connect(app.get(), &App::deviceChanged, [&] { ++seen; });
    EXPECT_TRUE(eventually([&] { return seen >= 2; }, 5s));
    QObject::disconnect(c);
    spin(10ms);
  }

  // Five phones: Dana on her overview, Emil with his report, Farah refused, Clara locked and
  // asking to pair, Anna in the middle of her inspection.
  void plugFivePhones() {
    control(std::string("deny ") + kFarah.udid);
    control(std::string("lock ") + kClara.udid);
    for (const auto* p : {&kDana, &kEmil, &kAnna, &kFarah, &kClara})
      ASSERT_TRUE(sim().attach(p->deviceID));
    ASSERT_TRUE(eventually([&] {
      return inPhase(kDana, phaseOverview) && inPhase(kEmil, phaseOverview) &&
             inPhase(kAnna, phaseOverview) && inPhase(kFarah, phaseFailed) &&
             inPhase(kClara, phasePairing);
    }));
    app->inspectDevice(find(kEmil.udid));
    ASSERT_TRUE(eventually([&] { return inPhase(kEmil, phaseReport); }, 60s));
    sim().provideService("com.apple.mobile.diagnostics_relay",
                         [g = gate](const devsim::Phone&, Stream&) { g->hold(); });
    app->inspectDevice(find(kAnna.udid));
    ASSERT_TRUE(eventually([&] { return inPhase(kAnna, phaseInspecting); }));
  }

  // Which panel shows and what it says of its phone.
  struct Page {
    QString panel, title, serial, verdict;
    bool operator==(const Page&) const = default;
  };
  Page onScreen() {
    const std::string en = "en";
    const QString serialLabel = QString::fromStdString(locales::In(en).CheckSerial());
    for (const char* panel : {"welcome", "busy", "pairing", "error"}) {
      if (!item(panel)->isVisible()) continue;
      QString title = panel == std::string("busy")      ? text(item("busyTitle"))
                      : panel == std::string("pairing") ? text(item("pairingStep"))
                      : panel == std::string("error")   ? text(item("errorText"))
                                                        : QString();
      return {panel, title, {}, {}};
    }
    if (item("overviewLoader")->isVisible()) {
      QQuickItem* verdict = item("inspectVerdict");
      return {"overview", text(item("homeTitle")), text(item("value", item("info/" + serialLabel))),
              verdict && verdict->isVisible() ? text(verdict) : QString()};
    }
    if (item("reportLoader")->isVisible())
      return {"report", text(item("reportTitle")), text(item("value", item("fact:" + serialLabel))),
              text(item("verdictText", item("reportLoader")))};
    return {"none", {}, {}, {}};
  }
  // What the page of `p` should say, from the controller's own records of it.
  Page expected(const devsim::SamplePhone& p) { return expected(find(p.udid)); }
  Page expected(const std::shared_ptr<devState>& d) {
    switch (d->phase) {
      case phaseOverview: {
        auto ov = d->overviewIn("en");
        // After an inspection the overview's card carries the report's verdict.
        auto r = d->reportIn("en");
        return {"overview", QString::fromStdString(d->title("en")),
                QString::fromStdString(ov->Summary.Serial),
                r ? QString::fromStdString(present::inspectCard("en", r.get()).verdictText)
                  : QString()};
      }
      case phaseReport: {
        auto r = d->reportIn("en");
        return {"report", QString::fromStdString(present::reportTitle(r->Summary).title),
                QString::fromStdString(r->Summary.Serial),
                QString::fromStdString(present::verdictCard(*r).text)};
      }
      case phasePairing:
        return {"pairing", QString::fromStdString(d->step("en")), {}, {}};
      case phaseFailed:
        // An inspection cut short before the phone's first report leaves no error, only the
        // notice that titles the page.
        return {"error",
                d->err ? QString::fromStdString(inspect::ErrorText("en", *d->err)) : QString(),
                {},
                {}};
      default:
        return {"busy", QString::fromStdString(d->title("en")), {}, {}};
    }
  }
  void expectShows(const devsim::SamplePhone& p) { expectShows(find(p.udid)); }
  void expectShows(const std::shared_ptr<devState>& d) {
    const Page want = expected(d), got = onScreen();
    EXPECT_EQ(got.panel.toStdString(), want.panel.toStdString());
    EXPECT_EQ(got.title.toStdString(), want.title.toStdString());
    EXPECT_EQ(got.serial.toStdString(), want.serial.toStdString());
    EXPECT_EQ(got.verdict.toStdString(), want.verdict.toStdString());
  }

  std::shared_ptr<Gate> gate = std::make_shared<Gate>();
  std::vector<std::string> proposed;
};

TEST_F(WindowSwitch, EveryPairOfPhasesInBothDirections) {
  startApp();
  ASSERT_NO_FATAL_FAILURE(loadMain());
  window->resize(1180, 780);
  ASSERT_NO_FATAL_FAILURE(plugFivePhones());

  struct Phone {
    const char* phase;
    devsim::SamplePhone phone;
  };
  const Phone phones[] = {{"overview", kDana},
                          {"report", kEmil},
                          {"error", kFarah},
                          {"pairing", kClara},
                          {"reading", kAnna}};
  for (const Phone& from : phones) {
    for (const Phone& to : phones) {
      if (&from == &to) continue;
      SCOPED_TRACE(std::string(from.phase) + " -> " + to.phase);
      choose(from.phone);
      spin(5ms);
      choose(to.phone);
      {
        SCOPED_TRACE("right after the click");
        expectShows(to.phone);
      }
      nextStatusUpdate();
      {
        SCOPED_TRACE("after the next status update");
        expectShows(to.phone);
      }
    }
  }
  EXPECT_EQ(find(kAnna.udid)->phase, phaseInspecting);
  EXPECT_EQ(find(kClara.udid)->phase, phasePairing);
}

TEST_F(WindowSwitch, ButtonsActOnThePhoneWhosePageIsShown) {
  startApp();
  ASSERT_NO_FATAL_FAILURE(loadMain());
  window->resize(1180, 780);
  ASSERT_NO_FATAL_FAILURE(plugFivePhones());
  const std::string emilSerial = find(kEmil.udid)->reportIn("en")->Summary.Serial;

  // From Dana's overview to Emil's report: Copy and Export hand out Emil's report.
  choose(kDana);
  choose(kEmil);
  click(item("copy"));
  ASSERT_EQ(clipboard.size(), 1u);
  EXPECT_EQ(clipboard.back(), inspect::Text(*find(kEmil.udid)->reportIn("en")));
  click(item("export"));
  ASSERT_EQ(proposed.size(), 1u);
  EXPECT_NE(proposed.back().find(emilSerial), std::string::npos) << proposed.back();

  // From Emil's report to Dana's overview: Inspect inspects Dana, and only her.
  choose(kDana);
  spin(20ms);
  click(item("inspectButton"));
  EXPECT_EQ(find(kDana.udid)->phase, phaseInspecting);
  EXPECT_EQ(find(kEmil.udid)->phase, phaseReport);
  EXPECT_TRUE(item("busy")->isVisible());
  EXPECT_EQ(text(item("busyTitle")), QString::fromStdString(find(kDana.udid)->title("en")));
}

TEST_F(WindowSwitch, PhonesChosenFromTheKeyboard) {
  startApp();
  ASSERT_NO_FATAL_FAILURE(loadMain());
  window->resize(1180, 780);
  for (const auto* p : {&kDana, &kEmil, &kFarah}) ASSERT_TRUE(sim().attach(p->deviceID));
  ASSERT_TRUE(eventually([&] {
    return inPhase(kDana, phaseOverview) && inPhase(kEmil, phaseOverview) &&
           inPhase(kFarah, phaseOverview);
  }));
  window->requestActivate();
  QQuickItem* list = item("phoneList");
  ASSERT_TRUE(list);
  for (int i = 0; i < 30 && !list->hasActiveFocus(); ++i) QTest::keyClick(window, Qt::Key_Tab);
  ASSERT_TRUE(list->hasActiveFocus()) << "Tab never reached the phone list";

  const struct {
    Qt::Key key;
    const devsim::SamplePhone* want;
  } presses[] = {{Qt::Key_Down, &kEmil}, {Qt::Key_Down, &kFarah}, {Qt::Key_Down, &kFarah},
                 {Qt::Key_Up, &kEmil},   {Qt::Key_Up, &kDana},    {Qt::Key_Up, &kDana}};
  for (const auto& p : presses) {
    QTest::keyClick(window, p.key);
    spin(10ms);
    SCOPED_TRACE(p.want->udid);
    EXPECT_EQ(app->shown()->dev.UDID, p.want->udid);
    expectShows(*p.want);
  }
}

// A newcomer clicking around among four phones, one of them locked: whatever is clicked, the
// page is always the shown phone's, and nothing crashes. The clicks are random but seeded.
TEST_F(WindowSwitch, ClickingAroundAmongFourPhones) {
  startApp();
  ASSERT_NO_FATAL_FAILURE(loadMain());
  window->resize(1180, 780);
  control(std::string("lock ") + kClara.udid);
  for (const auto* p : {&kDana, &kEmil, &kFarah, &kClara}) ASSERT_TRUE(sim().attach(p->deviceID));
  ASSERT_TRUE(eventually([&] { return inPhase(kDana, phaseOverview); }));

  const QString buttons[] = {"inspectButton",
                             "inspectAgainButton",
                             "viewReportButton",
                             "overviewButton",
                             "inspectAgain",
                             "copy",
                             "export",
                             "detailsButton",
                             "batteryDetailsButton",
                             "closeButton",
                             "retry"};
  const devsim::SamplePhone* phones[] = {&kDana, &kEmil, &kFarah, &kClara};
  std::mt19937 random(20261216);
  for (int step = 0; step < 120; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    const auto pick = random() % 16;
    if (pick < 6) {
      // A phone out of the list is not there to click.
      if (QQuickItem* entry = item(QString("device:") + phones[pick % 4]->udid)) click(entry);
    } else if (pick == 6) {
      // Out and back in again, now and then.
      const auto* p = phones[random() % 4];
      if (find(p->udid)) {
        ASSERT_TRUE(sim().detach(p->deviceID));
      } else {
        ASSERT_TRUE(sim().attach(p->deviceID));
      }
    } else {
      QQuickItem* button = item(buttons[random() % std::size(buttons)]);
      if (button && button->isVisible() && button->isEnabled() && button->width() > 0)
        click(button);
    }
    spin(std::chrono::milliseconds(random() % 40));
    bool dialogShown = false;
    for (const char* name : {"detailsDialog", "batteryDialog", "storageDialog", "icloudDialog"})
      if (QObject* d = engine->rootObjects().front()->findChild<QObject*>(name))
        dialogShown = dialogShown || d->property("opened").toBool();
    if (dialogShown) continue;  // a dialog covers the page; its own tests check what it shows
    auto shown = app->shown();
    if (!shown) {
      EXPECT_TRUE(item("welcome")->isVisible());
      continue;
    }
    // Inspections finish in the background; compare once nothing is in flight for this phone.
    if (shown->phase == phaseInspecting || shown->phase == phaseConnecting) continue;
    expectShows(shown);
  }
}

}  // namespace
}  // namespace velkaro::gui::testing
