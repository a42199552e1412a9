// The report page's real QML on the offscreen platform: what a person reads, what hiding the
// identifiers changes, and what copy and export hand out.
#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <fstream>
#include <optional>
#include <sstream>

#include "attest/station.h"
#include "attest/verify.h"
#include "check_builder.h"
#include "gui/views/report_view.h"
#include "inspect/report/mask.h"
#include "inspect/report/report_json.h"
#include "inspect/report/report_text.h"
#include "locales/locales.h"
#include "read_file.h"
#include "window_fixture.h"

namespace velkaro::gui::testing {
namespace {

using inspect::Check;
using inspect::Status;

using devsim::kEmil;

using test_support::check;

class ReportPage : public WithWindow {
 protected:
  void load() {
    ASSERT_NO_FATAL_FAILURE(loadMain());
    spin(50ms);
  }

  // The texts of the visible items named `prefix` 0, 1, 2... inside `in`.
  QStringList numbered(const QString& prefix, QQuickItem* in) {
    QStringList out;
    for (int i = 0;; ++i) {
      QQuickItem* found = item(prefix + QString::number(i), in);
      if (!found) return out;
      if (found->isVisible()) out.push_back(text(found));
    }
  }
  // The table's line with this key, scrolled into view so that the list makes it.
  QQuickItem* line(const QString& key) {
    auto* list = item("checksList");
    const int row = rows().rowOf(key);
    if (row < 0) return nullptr;
    QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 1));
    spin(20ms);
    return item(key, list);
  }
  ReportRows& rows() { return *qobject_cast<ReportRows*>(reportModel->rows()); }
  // The text an item shows, or nothing while it is hidden.
  static std::optional<QString> shown(QQuickItem* i) {
    if (!i->isVisible()) return std::nullopt;
    return text(i);
  }
  // A value cell ("factory" or "read"): its value and its date, as shown, "|" between them.
  QString cellText(QQuickItem* line, const QString& cell) {
    QStringList parts;
    for (const char* part : {"Value", "Date"})
      if (auto t = shown(item(cell + part, line))) parts.push_back(*t);
    return parts.join("|");
  }
  void click(QQuickItem* target) {
    ASSERT_TRUE(target);
    QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
    spin(20ms);
  }

  // A device that shows `r` as its report, without a phone behind it.
  std::shared_ptr<devState> showReport(inspect::Report r) {
    const std::string udid = "UDID-CRAFTED-" + std::to_string(++crafted);
    app->handle(true, 90 + crafted, udid, "USB");
    auto d = find(udid);
    app->select(udid);
    eventually([&] { return d->phase == phaseFailed; });
    d->raw = std::make_shared<const inspect::RawData>();
    d->report = std::make_shared<const inspect::Report>(std::move(r));
    d->phase = phaseReport;
    app->announceEverything();
    spin(50ms);
    return d;
  }

  int crafted = 0;

  std::shared_ptr<devState> inspected(const devsim::SamplePhone& p) {
    EXPECT_TRUE(sim().attach(p.deviceID));
    EXPECT_TRUE(eventually([&] { return inPhase(p, phaseOverview); }));
    auto d = find(p.udid);
    app->inspectDevice(d);
    EXPECT_TRUE(eventually([&] { return d->phase == phaseReport; }, 60s));
    app->select(p.udid);
    app->announceEverything();
    spin(50ms);
    return d;
  }
};

TEST_F(ReportPage, ChipsAndBannerFollowTheChecks) {
  unreachable();
  startApp();
  load();
  struct Case {
    const char* name;
    std::vector<Check> checks;
    QStringList chips, issues;
    QString verdictText, total;
  } cases[] = {
      {"all pass",
       {check("Basics", "Activation", "Activated", Status::Pass),
        check("Security", "Jailbreak", "None", Status::Pass)},
       {"Pass 2"},
       {},
       "No problems found",
       ""},
      {"five issues, no pass",
       {check("Parts", "Camera", "Not genuine", Status::Fail),
        check("Parts", "Display", "", Status::Warn), check("Parts", "Battery", "79%", Status::Warn),
        check("Basics", "Jailbreak", "Found", Status::Fail),
        check("Security", "Profiles", "1", Status::Warn),
        check("Security", "Find My", "", Status::Unknown)},
       {"Pass 0", "Warning 3", "Fail 2", "Unknown 1"},
       {"Camera Not genuine", "Jailbreak Found", "Profiles 1"},
       "",
       "5 in all"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    inspect::Report r;
    r.Lang = "en";
    r.Checks = c.checks;
    auto d = showReport(r);
    ASSERT_TRUE(item("report")->isVisible());
    EXPECT_EQ(numbered("chip", item("verdict")), c.chips);
    auto* banner = item("banner");
    EXPECT_EQ(numbered("issue", banner), c.issues);
    EXPECT_EQ(item("bannerVerdict", banner)->isVisible(), !c.verdictText.isEmpty());
    if (!c.verdictText.isEmpty()) {
      EXPECT_EQ(text(item("bannerVerdict", banner)), c.verdictText);
    }
    EXPECT_EQ(item("bannerTotal", banner)->isVisible(), !c.total.isEmpty());
    EXPECT_EQ(text(item("bannerTotal", banner)), c.total);
    EXPECT_FALSE(item("bannerTime", banner)->isVisible());  // the zero time
    EXPECT_FALSE(item("manual")->isVisible());
    EXPECT_FALSE(item("errors")->isVisible());
    app->handle(false, d->dev.DeviceID, d->dev.UDID, "USB");
  }
}

TEST_F(ReportPage, LinesShowReadingsValuesDetailsAndShading) {
  unreachable();
  startApp();
  load();
  inspect::Report r;
  r.Lang = "en";
  Check camera = check("Parts", "Rear camera", "Differs", Status::Warn,
                       "The camera reports another serial than the factory record.");
  camera.Factory = {"DN8123", "2019-10-07"};
  camera.Read = {"DN9999", ""};
  r.Checks = {
      camera,
      check("Basics", "Activation", "Activated", Status::Pass, "Activated by Apple's server."),
      check("Parts", "Display", "", Status::Unknown),
      check("Basics", "Model", "iPhone 11", Status::Info),
  };
  r.Manual = {"Test the speakers."};
  r.Errors = {"The battery log could not be read."};
  showReport(r);

  struct Case {
    QString key, factory, read, detail, tooltip;
    bool shaded;
  } cases[] = {
      {"Parts/Rear camera", "DN8123|2019-10-07", "DN9999",
       "The camera reports another serial than the factory record.", "", true},
      {"Parts/Display", "", "Not read", "", "", false},
      {"Basics/Activation", "", "Activated", "", "Activated by Apple's server.", true},
      {"Basics/Model", "", "iPhone 11", "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key.toStdString());
    QQuickItem* l = line(c.key);
    ASSERT_TRUE(l);
    EXPECT_EQ(cellText(l, "factory"), c.factory);
    EXPECT_EQ(cellText(l, "read"), c.read);
    EXPECT_EQ(shown(item("detail", l)).value_or("<none>"),
              c.detail.isEmpty() ? "<none>" : c.detail);
    QQuickItem* body = item("checkLine", l);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->property("tooltipText").toString(), c.tooltip);
    EXPECT_EQ(body->property("color").value<QColor>().alpha() > 0, c.shaded);
  }
  // A line without readings keeps its value under "Read value", where the readings stand.
  EXPECT_EQ(item("readValue", line("Basics/Model"))->x(),
            item("readValue", line("Parts/Rear camera"))->x());
  // Categories in the order of their first check, each titled above its first line only.
  const struct {
    QString key, title;
  } firsts[] = {{"Parts/Rear camera", "Parts"},
                {"Parts/Display", ""},
                {"Basics/Activation", "Basics"},
                {"Basics/Model", ""}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(firsts[i].key.toStdString());
    EXPECT_EQ(rows().rowOf(firsts[i].key), i);
    EXPECT_EQ(shown(item("categoryTitle", line(firsts[i].key))).value_or(""), firsts[i].title);
  }
  EXPECT_TRUE(item("manual")->isVisible());
  EXPECT_TRUE(item("errors")->isVisible());
}

// Plain until the pointer rests on them, then selectable: each kind of report text on the page.
// Only the text under the pointer turns selectable; the others of its line and another line's stay
// plain. The switch is where a binding loop on the texts' size showed, which fails
// any test (main.cpp).
TEST_F(ReportPage, TextsUnderThePointerTurnSelectable) {
  unreachable();
  startApp();
  load();
  inspect::Report r;
  r.Lang = "en";
  r.Summary.Serial = "F17ZK0QXN735";
  Check camera = check("Parts", "Rear camera", "Differs", Status::Warn,
                       "The camera reports another serial than the factory record.");
  camera.Factory = {"DN8123", "2019-10-07"};
  camera.Read = {"DN9999", ""};
  Check display = check("Parts", "Display", "Original", Status::Warn, "A second line's detail.");
  r.Checks = {camera, display};
  showReport(r);
  QQuickItem* l = line("Parts/Rear camera");
  QQuickItem* other = line("Parts/Display");
  ASSERT_TRUE(l && other);
  QQuickItem* lineTexts[] = {item("factoryValue", l), item("readValue", l), item("detail", l)};
  QQuickItem* otherTexts[] = {item("readValue", other), item("detail", other)};
  auto selectable = [](QQuickItem* text) { return text->property("selectable").toBool(); };
  struct Case {
    const char* name;
    QQuickItem* text;
  } cases[] = {
      {"factory value", lineTexts[0]},
      {"read value", lineTexts[1]},
      {"detail", lineTexts[2]},
      {"fact", item("value", item("fact:Serial number"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.text);
    QTest::mouseMove(window, QPoint(1, 1));
    spin(30ms);
    EXPECT_FALSE(selectable(c.text));
    QTest::mouseMove(window, c.text->mapToScene(QPointF(5, 5)).toPoint());
    spin(30ms);
    EXPECT_TRUE(selectable(c.text));
    // Only the text under the pointer: the line's others and another line's stay plain.
    for (QQuickItem* t : lineTexts) {
      if (t != c.text) {
        EXPECT_FALSE(selectable(t));
      }
    }
    for (QQuickItem* t : otherTexts) EXPECT_FALSE(selectable(t));
  }

  // A drag over the detail selects its words, which stay selected, and Ctrl+C copies them.
  QQuickItem* detail = lineTexts[2];
  const QPoint from = detail->mapToScene(QPointF(1, 5)).toPoint();
  QTest::mouseMove(window, from);
  spin(30ms);
  QTest::mousePress(window, Qt::LeftButton, {}, from);
  for (int step = 1; step <= 8; ++step) {
    QTest::mouseMove(window, from + QPoint(step * 10, 0));
    spin(5ms);
  }
  QTest::mouseRelease(window, Qt::LeftButton, {}, from + QPoint(80, 0));
  QTest::mouseMove(window, QPoint(1, 1));
  spin(30ms);
  ASSERT_TRUE(selectable(detail)) << "the selection went with the pointer";
  QQuickItem* editor = qvariant_cast<QQuickItem*>(detail->property("editor"));
  ASSERT_TRUE(editor);
  const QString selected = editor->property("selectedText").toString();
  EXPECT_TRUE(selected.size() >= 5 && text(detail).startsWith(selected)) << selected.toStdString();
  QGuiApplication::clipboard()->clear();
  QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), selected);
  // The pointer stays where it was for the next test, whose move there would then hover nothing.
}

TEST_F(ReportPage, HidingIdentifiersMasksEveryDeviceButNotCopies) {
  env.setClipboard = [](const std::string& text) -> Result<void> {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    return {};
  };
  startApp();
  load();
  auto anna = inspected(devsim::kAnna);
  auto emil = inspected(kEmil);
  auto r = emil->reportIn("en");
  ASSERT_TRUE(r);
  const QString serial = QString::fromStdString(r->Summary.Serial);
  ASSERT_EQ(serial.size(), 12);
  auto serialFact = [&] { return text(item("value", item("fact:Serial number"))); };
  EXPECT_EQ(serialFact(), serial);
  EXPECT_EQ(text(item("value", item("fact:Model identifier"))), "iPhone12,1");
  // The title names the phone; its model and capacity stand beside it.
  EXPECT_EQ(text(item("reportTitle")), QString::fromStdString(r->Summary.DeviceName));
  EXPECT_EQ(text(item("reportModel")),
            QString::fromStdString(r->Summary.Marketing + " · " + r->Summary.Capacity));

  // Plain until the pointer rests on it; then it can be selected and copied.
  auto* serialValue = item("value", item("fact:Serial number"));
  EXPECT_FALSE(serialValue->property("selectable").toBool());
  QTest::mouseMove(window, serialValue->mapToScene(QPointF(5, 5)).toPoint());
  spin(20ms);
  EXPECT_TRUE(serialValue->property("selectable").toBool());

  click(item("hideIDs"));
  ASSERT_TRUE(app->hideIDs());
  EXPECT_EQ(serialFact(), QString::fromStdString(
                              inspect::maskedForm(inspect::IdKind::Serial, serial.toStdString())));
  // No line of the table shows the serial any more, nor a part's serial (the battery's, the
  // cameras' and the others compared with the factory record); the banner's issues stay.
  QStringList hidden{serial};
  if (r->Battery && !r->Battery->Serial.empty())
    hidden << QString::fromStdString(r->Battery->Serial);
  for (const auto& c : r->Checks)
    if (c.Category == locales::In("en").CategoryParts() && !c.Factory.Value.empty())
      for (const auto& v : {inspect::plain(c.Factory.Value), inspect::plain(c.Read.Value)})
        if (v.size() > 6) hidden << QString::fromStdString(v);
  ASSERT_GE(hidden.size(), 3);
  for (int i = 0; i < rows().rowCount(); ++i) {
    const auto index = rows().index(i, 0);
    for (int role : {ReportRows::ReadValueRole, ReportRows::FactoryValueRole,
                     ReportRows::DetailRole, ReportRows::TooltipRole})
      for (const QString& h : hidden)
        EXPECT_FALSE(rows().data(index, role).toString().contains(h))
            << i << " " << h.toStdString();
  }
  // The lines on screen change their texts in place.
  EXPECT_EQ(
      cellText(line("Identifiers/Serial number"), "read"),
      QString::fromStdString(inspect::maskedForm(inspect::IdKind::Serial, serial.toStdString())));
  const auto issues = r->Issues();
  ASSERT_FALSE(issues.empty());
  EXPECT_EQ(
      text(item("issue0", item("banner"))),
      QString::fromStdString(inspect::present(issues[0].Title + " " + issues[0].Value, true)));

  click(item("copy"));
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), inspect::Text(*r));
  EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(serial));

  // The flag belongs to the window: the other phone's report is masked too.
  app->select(anna->dev.UDID);
  app->announceEverything();
  spin(50ms);
  auto annaSerial = QString::fromStdString(anna->reportIn("en")->Summary.Serial);
  const QString annaMasked = QString::fromStdString(
      inspect::maskedForm(inspect::IdKind::Serial, annaSerial.toStdString()));
  EXPECT_EQ(serialFact(), annaMasked);
  EXPECT_TRUE(item("hideIDs")->property("checked").toBool());

  // The overview and its dialogs follow the setting too.
  click(item("overviewButton"));
  const QString serialRow = QString::fromStdString("info/" + locales::In("en").CheckSerial());
  EXPECT_EQ(text(item("value", item(serialRow))), annaMasked);
  click(item("batteryDetailsButton"));
  spin(80ms);
  const std::string batterySerial = anna->reportIn("en")->Battery->Serial;
  QObject* dialog = engine->rootObjects().front()->findChild<QObject*>("batteryDialog");
  ASSERT_TRUE(dialog);
  QQuickItem* body = dialog->property("contentItem").value<QQuickItem*>();
  QQuickItem* row =
      item(QString::fromStdString("row/" + locales::In("en").FieldBatterySerial()), body);
  ASSERT_TRUE(row);
  EXPECT_EQ(text(item("value", row)).toStdString(),
            inspect::maskedForm(inspect::IdKind::PartSerial, batterySerial));
  QTest::keyClick(window, Qt::Key_Escape);
  spin(50ms);
  app->showReport(anna);
  spin(20ms);

  click(item("hideIDs"));
  EXPECT_EQ(serialFact(), annaSerial);
}

// Emil's iPhone 11 restarts every three minutes since a charging-port repair: the window names the
// part in the panic-log line, among the main issues and first among the checks by hand.
TEST_F(ReportPage, RepeatingPanicNamesThePartInTheTableBannerAndNotes) {
  startApp();
  load();
  inspected(kEmil);
  const auto m = locales::In("en");
  QQuickItem* l = line(QString::fromStdString(m.CategoryParts() + "/" + m.CheckPanicLogs()));
  ASSERT_TRUE(l);
  const QString value = QString::fromStdString(m.PanicRepeats(m.PanicPartNameChargingPortFlex()));
  EXPECT_EQ(cellText(l, "read"), value);
  const auto detail = shown(item("detail", l));
  ASSERT_TRUE(detail);
  EXPECT_TRUE(detail->startsWith("Points to the charging-port flex (mic2 missing), 14 times"))
      << detail->toStdString();
  EXPECT_TRUE(numbered("issue", item("banner"))
                  .contains(QString::fromStdString(m.CheckPanicLogs()) + " " + value))
      << numbered("issue", item("banner")).join("; ").toStdString();
  const auto& manual = reportModel->manualRows()->rows();
  ASSERT_FALSE(manual.empty());
  EXPECT_EQ(manual.front().text,
            QString::fromStdString(m.ManualPanics(m.PanicPartChargingPortFlex())));
}

TEST_F(ReportPage, ExportWritesWhatTheCommandLinePrints) {
  std::vector<std::function<void(std::string)>> answers;
  env.saveDialog = [&](const SaveRequest&, std::function<void(std::string)> done) {
    answers.push_back(std::move(done));
  };
  startApp();
  load();
  auto emil = inspected(kEmil);
  auto r = emil->reportIn("en");
  click(item("hideIDs"));  // the text is masked as -report -mask masks it; JSON never is

  struct Case {
    std::string name, want;
  } cases[] = {
      {"report.txt", inspect::Text(*r, true)},
      // The command line prints the same document followed by one newline.
      {"report.Json", *inspect::JSON(*r)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t asked = answers.size();
    click(item("export"));
    ASSERT_EQ(answers.size(), asked + 1);
    const std::string path = harness->folder() / c.name;
    answers.back()(path);
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(path); }));
    spin(50ms);
    EXPECT_EQ(readFile(path), c.want);
  }
}

// With a station key the page names the station that signs, and what it exports verifies.
TEST_F(ReportPage, ThePageNamesTheSigningStationAndItsExportsVerify) {
  const std::filesystem::path station = harness->folder() / "station";
  ASSERT_TRUE(attest::setStationName(station, "Phone Shop Emil"));
  env.history = [station](std::string_view k) -> std::optional<std::string> {
    if (k == "VELKARO_STATION") return station.string();
    if (k == "VELKARO_HISTORY") return "off";
    return std::nullopt;
  };
  std::vector<std::function<void(std::string)>> answers;
  env.saveDialog = [&](const SaveRequest&, std::function<void(std::string)> done) {
    answers.push_back(std::move(done));
  };
  startApp();
  load();
  inspected(kEmil);
  const auto own = attest::openStation(station);
  ASSERT_TRUE(own.has_value());
  const QString line = text(item("signedBy"));
  EXPECT_TRUE(line.startsWith("Signed by Phone Shop Emil · ")) << line.toStdString();
  EXPECT_TRUE(line.contains(QString::fromStdString(attest::groupedFingerprint(own->fingerprint))));

  for (const char* name : {"signed.txt", "signed.json", "signed.html"}) {
    SCOPED_TRACE(name);
    click(item("export"));
    ASSERT_FALSE(answers.empty());
    const std::string path = harness->folder() / name;
    answers.back()(path);
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(path); }));
    spin(50ms);
    const attest::Verification v = attest::verifyDocument(readFile(path));
    EXPECT_EQ(v.finding, attest::Finding::Authentic);
    EXPECT_EQ(v.fingerprint, own->fingerprint);
  }
}

// A report opens at its top; the same report in another language or with its serial numbers
// hidden stays where the person scrolled to; another phone's report opens at its top again.
TEST_F(ReportPage, AnotherReportOpensAtItsTopTheSameOneStaysWhereScrolled) {
  startApp();
  load();
  inspected(devsim::kAnna);
  inspected(kEmil);
  QQuickItem* list = item("checksList");
  ASSERT_TRUE(list);
  auto atTop = [&] { return list->property("atYBeginning").toBool(); };
  ASSERT_TRUE(atTop());
  // Dragged up by a hand on the page's margin (on a text, a drag selects), as a person scrolls.
  const QPoint from = list->mapToScene(QPointF(8, list->height() - 40)).toPoint();
  QTest::mousePress(window, Qt::LeftButton, {}, from);
  for (int step = 1; step <= 12; ++step) {
    QTest::mouseMove(window, from - QPoint(0, step * 30));
    spin(10ms);
  }
  QTest::mouseRelease(window, Qt::LeftButton, {}, from - QPoint(0, 360));
  ASSERT_TRUE(eventually([&] { return !list->property("moving").toBool(); }));
  ASSERT_FALSE(atTop()) << "contentY " << list->property("contentY").toDouble() << " of height "
                        << list->property("contentHeight").toDouble() << " in " << list->height();

  // Deutsch, one below English in the picker, chosen with the keyboard.
  QQuickItem* picker = item("languagePicker");
  ASSERT_TRUE(picker);
  picker->forceActiveFocus();
  QTest::keyClick(window, Qt::Key_Down);
  spin(100ms);
  ASSERT_EQ(app->language(), "de");
  EXPECT_FALSE(atTop()) << "a language switch";
  click(item("hideIDs"));
  spin(100ms);
  EXPECT_FALSE(atTop()) << "hiding serial numbers";

  const QString emilTitle = reportModel->title();
  click(item(QString("device:") + devsim::kAnna.udid));
  ASSERT_TRUE(eventually([&] { return reportModel->title() != emilTitle; }));
  EXPECT_TRUE(eventually(atTop)) << "another phone's report";
}

TEST_F(ReportPage, BarButtonsLeadToTheOverviewAndInspectAgain) {
  startApp();
  load();
  auto emil = inspected(kEmil);
  click(item("overviewButton"));
  EXPECT_EQ(emil->phase, phaseOverview);
  EXPECT_FALSE(item("report")->isVisible());
  emil->phase = phaseReport;
  app->announceEverything();
  spin(20ms);
  // A new inspection brings a new record (it may finish before the click returns).
  const auto before = emil->raw;
  click(item("inspectAgain"));
  EXPECT_TRUE(eventually([&] { return emil->raw != before && emil->phase == phaseReport; }, 60s));
}

}  // namespace
}  // namespace velkaro::gui::testing
