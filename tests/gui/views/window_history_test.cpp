// The history in the window, used the way a person uses it: Inspect keeps the inspection, the
// overview's card names the phone's last inspection, the report lists what changed since the
// previous one in -compare's words, the setting keeps inspections out, the clear button deletes
// them after a question, and a history that cannot be used costs no report. Every test keeps its
// history in a temporary folder of its own.
#include <sqlite3.h>

#include <QSettings>
#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "attest/facts.h"
#include "attest/station.h"
#include "attest/verify.h"
#include "gui/present/report/history_lines.h"
#include "gui/startup/history_setting.h"
#include "gui/views/report_rows.h"
#include "gui/views/report_view.h"
#include "history/changes_text.h"
#include "history/facts.h"
#include "history/open_store.h"
#include "history/record_of.h"
#include "history/sqlite_store.h"
#include "inspect/record/report_time.h"
#include "inspect/record/step.h"
#include "inspect/report/report_json.h"
#include "inspect/report/report_text.h"
#include "locales/locales.h"
#include "overview_fixture.h"
#include "support/identifier_leaks.h"
#include "window_texts.h"

namespace velkaro::gui::testing {
namespace {

using devsim::kDana;
using devsim::kEmil;

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class WindowHistory : public WithOverview {
 protected:
  void SetUp() override {
    WithOverview::SetUp();
    ASSERT_TRUE(folder.isValid());
    useHistory(file());
    rememberHistorySetting(env, settings);
  }
  void TearDown() override {
    closeWindow();
    other.reset();
    QSettings().remove("history/keep");
    WithOverview::TearDown();
  }

  SettingWriter settings;
  std::filesystem::path file() const {
    return std::filesystem::path(folder.path().toStdString()) / "history.sqlite3";
  }
  void useHistory(const std::filesystem::path& where) {
    env.history = [where](std::string_view name) -> std::optional<std::string> {
      if (name == "VELKARO_HISTORY") return where.string();
      return std::nullopt;
    };
  }
  // What the history holds, newest first, with the reports when asked.
  std::vector<history::Inspection> stored(bool reports = false) {
    auto store = history::openStore({history::Location::Kind::File, file(), {}});
    EXPECT_TRUE(store && *store);
    if (!store || !*store) return {};
    auto rows = (*store)->list({}, 0, reports);
    EXPECT_TRUE(rows) << rows.error().text();
    return rows ? *rows : std::vector<history::Inspection>{};
  }

  // The window goes, as when the program ends; the history stays.
  void closeWindow() {
    engine.reset();
    overviewModel.reset();
    reportModel.reset();
    shell.reset();
    app.reset();
  }

  // Clicks Inspect on the shown phone's overview and waits for its report.
  void inspectByClick(const devsim::SamplePhone& p) {
    QQuickItem* button = item("inspectButton");
    if (!button || !button->isVisible()) button = item("inspectAgainButton");
    ASSERT_NO_FATAL_FAILURE(click(button));
    ASSERT_TRUE(eventually([&] { return inPhase(p, phaseReport); }, 60s));
    ASSERT_TRUE(
        eventually([&] { return item("reportLoader") && item("reportLoader")->isVisible(); }));
  }
  // Waits until the report's inspection was stored (or the store failed).
  void waitUntilKept(const devsim::SamplePhone& p) {
    ASSERT_TRUE(eventually([&] {
      auto d = find(p.udid);
      return d && (d->lastStored || d->historyError);
    }));
    spin(30ms);
  }
  // A phone plugged in, inspected with a click on Inspect, and its report kept.
  void plugInInspectAndKeep(const devsim::SamplePhone& p) {
    ASSERT_NO_FATAL_FAILURE(plugIn(p));
    ASSERT_NO_FATAL_FAILURE(inspectByClick(p));
    ASSERT_NO_FATAL_FAILURE(waitUntilKept(p));
  }
  QString toastText() {
    QQuickItem* toast = item("toast");
    if (!toast || !toast->isVisible() || toast->childItems().isEmpty()) return {};
    return text(toast->childItems().front());
  }
  QStringList changeLines() {
    QStringList out;
    for (int i = 0;; ++i) {
      QQuickItem* line = item(QString("change%1").arg(i));
      if (!line || !line->isVisible()) return out;
      out.push_back(text(line));
    }
  }

  // Emil's iPhone 11 as it was before its battery was replaced, served by a simulator of its own
  // that the window is pointed at; the usual simulator's address is kept to go back to.
  void serveEmilBeforeHisBatteryChange() { serveEmilAsHeWas("battery-original"); }
  // Emil's phone as the fixtures' variant `kind` writes it.
  void serveEmilAsHeWas(const std::string& kind) {
    const std::filesystem::path before = file().parent_path() / "before";
    const std::string variant = "bash '" + (devsim::sampleFixtures() / "variant.sh").string() +
                                "' '" + devsim::sampleFixtures().string() + "' '" +
                                before.string() + "' " + kind;
    ASSERT_EQ(std::system(variant.c_str()), 0);
    auto h = devsim::Harness::start(before);
    ASSERT_TRUE(h) << h.error().text();
    other = std::move(*h);
    theUsualSimulator = env.mux;
    env.mux.Address = usbmux::addressFrom(other->socketAddress());
  }

  QTemporaryDir folder;
  std::unique_ptr<devsim::Harness> other;
  usbmux::Settings theUsualSimulator;
};

TEST_F(WindowHistory, TheReportListsWhatChangedSinceThePhonesPreviousInspection) {
  ASSERT_NO_FATAL_FAILURE(serveEmilBeforeHisBatteryChange());
  const usbmux::Settings usual = theUsualSimulator;

  load();
  ASSERT_TRUE(other->sim().attach(kEmil.deviceID));
  ASSERT_TRUE(eventually([&] { return inPhase(kEmil, phaseOverview); }));
  ASSERT_TRUE(
      eventually([&] { return item("inspectButton") && item("inspectButton")->isVisible(); }));
  EXPECT_FALSE(item("lastInspected")->isVisible()) << "never inspected";
  ASSERT_NO_FATAL_FAILURE(inspectByClick(kEmil));
  ASSERT_NO_FATAL_FAILURE(waitUntilKept(kEmil));
  ASSERT_EQ(stored().size(), 1u);
  EXPECT_FALSE(item("changesPanel")->isVisible()) << "nothing to compare with";
  EXPECT_FALSE(item("historyNotice")->isVisible());

  // Later, with the battery replaced: the window is opened again with Emil's and Dana's phones.
  closeWindow();
  env.mux = usual;
  load();
  ASSERT_NO_FATAL_FAILURE(plugIn(kDana));
  ASSERT_NO_FATAL_FAILURE(plugIn(kEmil));
  const history::Inspection first = stored().front();
  ASSERT_TRUE(eventually([&] { return item("lastInspected")->isVisible(); }));
  EXPECT_EQ(
      text(item("lastInspected")).toStdString(),
      "Last inspected " + history::inspectionTime(first) + ": " + locales::In("en").VerdictWarn());

  ASSERT_NO_FATAL_FAILURE(inspectByClick(kEmil));
  ASSERT_TRUE(eventually([&] { return item("changesPanel")->isVisible(); }));
  spin(30ms);
  // The lines a buyer reads, worded exactly as -compare prints them for the same two reports.
  const std::string since = "Changes since " + history::inspectionTime(first) + " (inspection " +
                            std::to_string(first.id) + "):";
  EXPECT_EQ(text(item("changesHeading")).toStdString(), since);
  const QStringList want = {
      "· Battery serial number: F5D9392E1LPL5V1AX → F5D6071M2HZQ1W7AD",
      "· Battery health: 76% → 100%",
      "· Charge cycles: 812 → 41",
  };
  EXPECT_EQ(changeLines(), want);
  const auto rows = stored(true);
  ASSERT_EQ(rows.size(), 2u);
  const auto changes =
      history::compare(*history::factsOf(rows[1].report), *history::factsOf(rows[0].report));
  std::string shown = text(item("changesHeading")).toStdString() + "\n";
  for (const QString& line : changeLines()) shown += "  " + line.toStdString() + "\n";
  EXPECT_EQ(shown, history::changesText(rows[1], changes, "en"));

  // Hiding serial numbers hides the old battery's too, which no report on screen holds.
  ASSERT_NO_FATAL_FAILURE(click(item("hideIDs")));
  ASSERT_TRUE(eventually(
      [&] { return !changeLines().isEmpty() && !changeLines()[0].contains("F5D9392E1LPL5V1AX"); }));
  EXPECT_FALSE(changeLines()[0].contains("F5D6071M2HZQ1W7AD"));
  ASSERT_NO_FATAL_FAILURE(click(item("hideIDs")));

  // Dana's page shows nothing of Emil's history; back on Emil's report the panel is there.
  choose(kDana);
  EXPECT_TRUE(item("overviewLoader")->isVisible());
  EXPECT_FALSE(item("lastInspected")->isVisible());
  choose(kEmil);
  ASSERT_TRUE(
      eventually([&] { return item("changesPanel") && item("changesPanel")->isVisible(); }));
  EXPECT_EQ(changeLines(), want);

  // In German the panel follows the window's language.
  app->setLocale("de");
  ASSERT_TRUE(eventually([&] {
    return changeLines().size() == 3 && changeLines()[2] == "· Ladezyklen: 812 → 41";
  })) << changeLines().join("|").toStdString();
}

TEST_F(WindowHistory, TheSettingKeepsInspectionsOutAndIsRemembered) {
  load();
  ASSERT_NO_FATAL_FAILURE(plugIn(kEmil));
  QQuickItem* keep = item("keepHistory");
  ASSERT_TRUE(keep && keep->isVisible());
  EXPECT_TRUE(keep->property("checked").toBool());
  ASSERT_NO_FATAL_FAILURE(click(keep));
  EXPECT_FALSE(keep->property("checked").toBool());
  EXPECT_FALSE(app->keepsHistory());
  settings.flush();
  Environment later;
  SettingWriter laterSettings;
  rememberHistorySetting(later, laterSettings);
  EXPECT_FALSE(later.keepHistory) << "the next start remembers it";

  ASSERT_NO_FATAL_FAILURE(inspectByClick(kEmil));
  spin(500ms);
  EXPECT_TRUE(stored().empty());
  EXPECT_FALSE(item("historyNotice")->isVisible()) << "not keeping is no failure";

  // On again: the next inspection is kept.
  ASSERT_NO_FATAL_FAILURE(click(keep));
  ASSERT_NO_FATAL_FAILURE(click(item("inspectAgain")));
  ASSERT_TRUE(eventually([&] { return stored().size() == 1; }, 60s));
}

TEST_F(WindowHistory, AHistoryThatCannotBeUsedCostsNoReport) {
  // Another program's file where the history should be: it must stay as it is.
  {
    std::ofstream out(file(), std::ios::binary);
    out << std::string(4096, 'x');
  }
  const std::string damaged = slurp(file());
  load();
  EXPECT_EQ(text(item("privacyNote")).toStdString(), locales::In("en").SidebarPrivacyKept());
  ASSERT_NO_FATAL_FAILURE(plugIn(kEmil));
  ASSERT_NO_FATAL_FAILURE(inspectByClick(kEmil));
  ASSERT_NO_FATAL_FAILURE(waitUntilKept(kEmil));
  const auto d = find(kEmil.udid);
  EXPECT_EQ(text(item("verdictText", item("reportLoader"))).toStdString(),
            d->reportIn("en")->Verdict().Text);
  ASSERT_TRUE(item("historyNotice")->isVisible());
  EXPECT_TRUE(text(item("historyNoticeText"))
                  .startsWith("Warning: this inspection was not kept in the history ("))
      << text(item("historyNoticeText")).toStdString();
  EXPECT_EQ(slurp(file()), damaged);
}

TEST_F(WindowHistory, TheClearButtonAsksThenDeletesTheShownPhonesInspectionsOrAll) {
  load();
  ASSERT_NO_FATAL_FAILURE(plugInInspectAndKeep(kDana));
  ASSERT_NO_FATAL_FAILURE(plugInInspectAndKeep(kEmil));
  ASSERT_EQ(stored().size(), 2u);
  ASSERT_NO_FATAL_FAILURE(click(item("overviewButton")));
  ASSERT_TRUE(
      eventually([&] { return item("lastInspected") && item("lastInspected")->isVisible(); }));

  // Cancel deletes nothing.
  ASSERT_NO_FATAL_FAILURE(click(item("clearHistoryButton")));
  ASSERT_TRUE(isOpen("clearHistoryDialog"));
  const std::string name = find(kEmil.udid)->title("en");
  EXPECT_EQ(text(item("clearHistoryQuestion", dialogContent("clearHistoryDialog"))).toStdString(),
            locales::In("en").ClearHistoryQuestionPhone(name));
  ASSERT_NO_FATAL_FAILURE(click(item("clearHistoryCancel", dialogContent("clearHistoryDialog"))));
  EXPECT_FALSE(isOpen("clearHistoryDialog"));
  spin(200ms);
  EXPECT_EQ(stored().size(), 2u);

  // This phone: Emil's inspection goes, Dana's stays.
  ASSERT_NO_FATAL_FAILURE(click(item("clearHistoryButton")));
  ASSERT_NO_FATAL_FAILURE(click(item("clearHistoryPhone", dialogContent("clearHistoryDialog"))));
  ASSERT_TRUE(eventually([&] { return stored().size() == 1; }));
  EXPECT_EQ(stored().front().udid, kDana.udid);
  ASSERT_TRUE(eventually([&] { return !toastText().isEmpty(); }));
  EXPECT_EQ(toastText().toStdString(), "1 inspection deleted from the history");
  ASSERT_TRUE(eventually([&] { return !item("lastInspected")->isVisible(); }));

  // A question asked for Emil closes when Dana is shown, so it can never delete hers unasked.
  ASSERT_NO_FATAL_FAILURE(click(item("clearHistoryButton")));
  ASSERT_TRUE(isOpen("clearHistoryDialog"));
  app->select(kDana.udid);
  ASSERT_TRUE(eventually([&] { return !isOpen("clearHistoryDialog"); }));
  EXPECT_EQ(stored().size(), 1u);

  // All phones.
  ASSERT_NO_FATAL_FAILURE(click(item("clearHistoryButton")));
  ASSERT_NO_FATAL_FAILURE(click(item("clearHistoryAll", dialogContent("clearHistoryDialog"))));
  ASSERT_TRUE(eventually([&] { return stored().empty(); }));
}

// Another program holds the history file's write lock (a batch storing, a stuck process) while
// the clear button's work waits for it: closing the window ends that wait rather than sitting out
// the store's busy time.
TEST_F(WindowHistory, ClosingTheWindowEndsTheWaitForALockedHistory) {
  load();
  ASSERT_NO_FATAL_FAILURE(plugInInspectAndKeep(kEmil));
  sqlite3* locker = nullptr;
  ASSERT_EQ(sqlite3_open(file().string().c_str(), &locker), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(locker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  ASSERT_NO_FATAL_FAILURE(click(item("overviewButton")));
  ASSERT_NO_FATAL_FAILURE(click(item("clearHistoryButton")));
  ASSERT_NO_FATAL_FAILURE(click(item("clearHistoryAll", dialogContent("clearHistoryDialog"))));
  spin(300ms);  // the clearing is waiting for the lock now
  const auto closing = std::chrono::steady_clock::now();
  closeWindow();
  EXPECT_LT(std::chrono::steady_clock::now() - closing, history::SqliteStore::kBusyTime / 3);
  sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(locker);
  EXPECT_EQ(stored().size(), 1u) << "nothing was cleared";
}

// The history list of the shown phone, opened from its overview; an earlier inspection opens
// read-only in the report page and the phone's live page comes back.
class WindowHistoryList : public WindowHistory {
 protected:
  void key(Qt::Key k) {
    QTest::keyClick(window, k);
    spin(30ms);
  }
  bool tabTo(QQuickItem* target) {
    for (int i = 0; i < 60 && target; ++i) {
      if (target->hasActiveFocus()) return true;
      key(Qt::Key_Tab);
    }
    return false;
  }
  QQuickItem* row(std::int64_t id) {
    return item(QString("historyRow/%1").arg(id), dialogContent("historyDialog"));
  }
  // The list's rows as shown: time, verdict and first issue of each, top to bottom.
  std::vector<std::string> shownRows(const std::vector<history::Inspection>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows)
      if (QQuickItem* it = row(r.id); it && it->isVisible())
        out.push_back(text(item("historyTime", it)).toStdString() + " | " +
                      text(item("historyVerdict", it)).toStdString());
    return out;
  }
  void openList() {
    ASSERT_TRUE(
        eventually([&] { return item("historyButton") && item("historyButton")->isVisible(); }));
    ASSERT_NO_FATAL_FAILURE(click(item("historyButton")));
    ASSERT_TRUE(eventually([&] { return isOpen("historyDialog"); }));
  }
};

TEST_F(WindowHistoryList, AStoredInspectionsMaskedPageHidesWhatTheLiveOneHides) {
  load();
  ASSERT_NO_FATAL_FAILURE(plugInInspectAndKeep(kEmil));
  auto live = find(kEmil.udid)->reportIn("en");
  const auto ids = test_support::identifiersToHide(*inspect::JSON(*live));
  ASSERT_NO_FATAL_FAILURE(click(item("hideIDs")));
  ASSERT_TRUE(app->hideIDs());
  auto& rows = *reportModel->rows();
  const std::string livePage = windowTexts(window->contentItem(), rows);
  test_support::expectNoneShown(livePage, ids);
  EXPECT_NE(livePage.find(inspect::maskedForm(inspect::IdKind::Serial, live->Summary.Serial)),
            std::string::npos);

  ASSERT_NO_FATAL_FAILURE(click(item("overviewButton")));
  ASSERT_NO_FATAL_FAILURE(openList());
  const auto kept = stored();
  ASSERT_EQ(kept.size(), 1u);
  ASSERT_TRUE(eventually([&] { return row(kept[0].id) && row(kept[0].id)->isVisible(); }));
  ASSERT_NO_FATAL_FAILURE(click(row(kept[0].id)));
  ASSERT_TRUE(
      eventually([&] { return item("storedNotice") && item("storedNotice")->isVisible(); }));
  spin(50ms);
  const std::string storedPage = windowTexts(window->contentItem(), rows);
  test_support::expectNoneShown(storedPage, ids);
  // The parts compared with the factory record are hidden on the stored page too.
  for (const inspect::Check& c : live->Checks) {
    if (c.Read.Value.empty() || !c.Read.ID) continue;
    EXPECT_EQ(storedPage.find(inspect::plain(c.Read.Value)), std::string::npos) << c.Title;
  }
}

TEST_F(WindowHistoryList, AnEarlierInspectionOpensReadOnlyAndThePhoneComesBack) {
  // Emil's iPhone 11 before its battery was replaced, then as it is now.
  ASSERT_NO_FATAL_FAILURE(serveEmilBeforeHisBatteryChange());
  const usbmux::Settings usual = theUsualSimulator;
  load();
  ASSERT_TRUE(other->sim().attach(kEmil.deviceID));
  ASSERT_TRUE(eventually([&] { return inPhase(kEmil, phaseOverview); }));
  EXPECT_FALSE(item("historyButton")->isVisible()) << "nothing stored yet";
  ASSERT_NO_FATAL_FAILURE(inspectByClick(kEmil));
  ASSERT_NO_FATAL_FAILURE(waitUntilKept(kEmil));
  closeWindow();
  env.mux = usual;
  load();
  ASSERT_NO_FATAL_FAILURE(plugIn(kEmil));
  ASSERT_TRUE(eventually([&] { return item("historyButton")->isVisible(); }));
  ASSERT_NO_FATAL_FAILURE(inspectByClick(kEmil));
  ASSERT_NO_FATAL_FAILURE(waitUntilKept(kEmil));
  ASSERT_NO_FATAL_FAILURE(click(item("overviewButton")));
  ASSERT_TRUE(eventually([&] { return item("overviewLoader")->isVisible(); }));

  const auto rows = stored();
  ASSERT_EQ(rows.size(), 2u);
  const history::Inspection& older = rows[1];
  const std::string warn = locales::In("en").VerdictWarn();
  ASSERT_NO_FATAL_FAILURE(openList());
  ASSERT_TRUE(eventually([&] { return shownRows(rows).size() == 2; }));
  // Newest first, each with its time and its verdict in its status colour.
  EXPECT_EQ(shownRows(rows),
            (std::vector<std::string>{history::inspectionTime(rows[0]) + " | " + warn,
                                      history::inspectionTime(older) + " | " + warn}));
  EXPECT_LT(row(rows[0].id)->mapToScene({0, 0}).y(), row(older.id)->mapToScene({0, 0}).y());
  EXPECT_EQ(item("historyVerdict", row(older.id))->property("color").value<QColor>(),
            lightTheme().warning);
  EXPECT_EQ(text(item("historyIssue", row(older.id))).toStdString(), older.firstIssue);

  // Escape closes the list; Tab reaches a row and Enter opens the older inspection.
  key(Qt::Key_Escape);
  ASSERT_TRUE(eventually([&] { return !isOpen("historyDialog"); }));
  ASSERT_NO_FATAL_FAILURE(openList());
  ASSERT_TRUE(eventually([&] { return row(older.id) && row(older.id)->isVisible(); }));
  ASSERT_TRUE(tabTo(row(older.id)));
  key(Qt::Key_Return);
  ASSERT_TRUE(
      eventually([&] { return item("storedNotice") && item("storedNotice")->isVisible(); }));
  EXPECT_FALSE(isOpen("historyDialog"));
  EXPECT_TRUE(item("reportLoader")->isVisible());
  EXPECT_EQ(text(item("storedNoticeText")).toStdString(),
            "Stored inspection of " + history::inspectionTime(older) + " (inspection " +
                std::to_string(older.id) + "), read-only");
  // The page is that stored report: its time, and Copy hands out the old battery's serial.
  EXPECT_TRUE(text(item("bannerTime"))
                  .contains(QString::fromStdString(history::inspectionTime(older).substr(0, 10))))
      << text(item("bannerTime")).toStdString();
  EXPECT_FALSE(item("changesPanel")->isVisible());
  ASSERT_NO_FATAL_FAILURE(click(item("copy")));
  ASSERT_FALSE(clipboard.empty());
  EXPECT_NE(clipboard.back().find("F5D9392E1LPL5V1AX"), std::string::npos);
  EXPECT_EQ(clipboard.back().find("F5D6071M2HZQ1W7AD"), std::string::npos);
  EXPECT_EQ(stored().size(), 2u) << "a stored inspection is never stored again";

  // Back to the phone: its live page, with nothing of the stored one.
  ASSERT_NO_FATAL_FAILURE(click(item("backToPhone")));
  ASSERT_TRUE(eventually([&] { return item("overviewLoader")->isVisible(); }));
  EXPECT_FALSE(item("storedNotice")->isVisible());
  ASSERT_NO_FATAL_FAILURE(click(item("viewReportButton")));
  ASSERT_TRUE(eventually([&] { return item("reportLoader")->isVisible(); }));
  EXPECT_FALSE(item("storedNotice")->isVisible());
  ASSERT_NO_FATAL_FAILURE(click(item("copy")));
  EXPECT_NE(clipboard.back().find("F5D6071M2HZQ1W7AD"), std::string::npos);

  // Inspect again from a stored report inspects the phone anew.
  ASSERT_NO_FATAL_FAILURE(click(item("overviewButton")));
  ASSERT_NO_FATAL_FAILURE(openList());
  ASSERT_TRUE(eventually([&] { return row(older.id) && row(older.id)->isVisible(); }));
  ASSERT_NO_FATAL_FAILURE(click(row(older.id)));
  ASSERT_TRUE(eventually([&] { return item("storedNotice")->isVisible(); }));
  ASSERT_NO_FATAL_FAILURE(click(item("inspectAgain")));
  ASSERT_TRUE(eventually([&] { return stored().size() == 3; }, 60s));
  ASSERT_TRUE(eventually([&] { return item("reportLoader")->isVisible(); }));
  EXPECT_FALSE(item("storedNotice")->isVisible());
}

// A stored inspection exported later carries the signature it was made with: its JSON is the
// signed document the history kept, byte for byte; its text and page are signed at export, for
// the inspection's own time and over its JSON as printed.
TEST_F(WindowHistoryList, AStoredInspectionExportsWithItsOriginalSignature) {
  const std::filesystem::path where = file();
  const std::filesystem::path stationFolder = file().parent_path() / "station";
  env.history = [where, stationFolder](std::string_view name) -> std::optional<std::string> {
    if (name == "VELKARO_HISTORY") return where.string();
    if (name == "VELKARO_STATION") return stationFolder.string();
    return std::nullopt;
  };
  std::vector<std::function<void(std::string)>> answers;
  env.saveDialog = [&](const SaveRequest&, std::function<void(std::string)> done) {
    answers.push_back(std::move(done));
  };
  load();
  ASSERT_NO_FATAL_FAILURE(plugInInspectAndKeep(kEmil));
  const auto rows = stored(true);
  ASSERT_EQ(rows.size(), 1u);
  const auto kept = history::signedJSON(rows[0].report);
  ASSERT_TRUE(kept.has_value()) << "the history keeps the signature";

  ASSERT_NO_FATAL_FAILURE(click(item("overviewButton")));
  ASSERT_NO_FATAL_FAILURE(openList());
  ASSERT_TRUE(eventually([&] { return row(rows[0].id) && row(rows[0].id)->isVisible(); }));
  ASSERT_NO_FATAL_FAILURE(click(row(rows[0].id)));
  ASSERT_TRUE(eventually([&] { return item("storedNotice")->isVisible(); }));
  const auto own = attest::openStation(stationFolder);
  ASSERT_TRUE(own.has_value());
  for (const char* name : {"stored.json", "stored.txt", "stored.html"}) {
    SCOPED_TRACE(name);
    const std::size_t asked = answers.size();
    ASSERT_NO_FATAL_FAILURE(click(item("export")));
    ASSERT_EQ(answers.size(), asked + 1);
    const std::filesystem::path path = file().parent_path() / name;
    answers.back()(path.string());
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(path); }));
    spin(50ms);
    const std::string bytes = slurp(path);
    if (std::string_view(name).ends_with(".json")) {
      EXPECT_EQ(bytes, *kept);
    }
    const attest::Verification v = attest::verifyDocument(bytes);
    EXPECT_EQ(v.finding, attest::Finding::Authentic);
    EXPECT_EQ(v.fingerprint, own->fingerprint);
    // Over the JSON as it was printed, as -verify finds a stored inspection by.
    EXPECT_EQ(v.attestation.get(attest::key::kReport),
              attest::base64(attest::sha256(history::printedJSON(rows[0].report))));
    // The inspection's own time, whole seconds alike (the row keeps milliseconds).
    const std::string when =
        inspect::rfc3339Local(inspect::TimePoint{std::chrono::milliseconds(rows[0].timeMs)});
    EXPECT_EQ(v.attestation.get(attest::key::kTime).substr(0, 19), when.substr(0, 19));
  }
}

TEST_F(WindowHistoryList, TheListHoldsOnlyTheSelectedPhoneAndClosesWhenItGoes) {
  load();
  ASSERT_NO_FATAL_FAILURE(plugInInspectAndKeep(kDana));
  ASSERT_NO_FATAL_FAILURE(plugInInspectAndKeep(kEmil));
  ASSERT_NO_FATAL_FAILURE(click(item("overviewButton")));
  const auto rows = stored();
  ASSERT_EQ(rows.size(), 2u);
  const auto& emil = rows[0].udid == kEmil.udid ? rows[0] : rows[1];
  const auto& dana = rows[0].udid == kDana.udid ? rows[0] : rows[1];

  ASSERT_NO_FATAL_FAILURE(openList());
  ASSERT_TRUE(eventually([&] { return row(emil.id) && row(emil.id)->isVisible(); }));
  EXPECT_EQ(shownRows(rows).size(), 1u);
  EXPECT_FALSE(row(dana.id));
  EXPECT_EQ(text(item("dialogDevice", dialogContent("historyDialog"))),
            QString::fromStdString(find(kEmil.udid)->title("en")));

  // Dana shown closes Emil's list (the modal list takes the sidebar's clicks, so the selection
  // comes from the controller, as for the clear question); Dana's list holds hers only.
  app->select(kDana.udid);
  ASSERT_TRUE(eventually([&] { return !isOpen("historyDialog"); }));
  ASSERT_NO_FATAL_FAILURE(click(item("overviewButton")));
  ASSERT_NO_FATAL_FAILURE(openList());
  ASSERT_TRUE(eventually([&] { return row(dana.id) && row(dana.id)->isVisible(); }));
  EXPECT_FALSE(row(emil.id));

  // Unplugged, its list goes with it.
  ASSERT_TRUE(sim().detach(kDana.deviceID));
  ASSERT_TRUE(eventually([&] { return !isOpen("historyDialog"); }));
}

// Cut short, stored in another language, deleted by another station: the history holds finished
// inspections only, shows a stored one as its live page was, and says when one is gone.
class WindowStored : public WindowHistoryList {
 protected:
  // Clicks Inspect (or Inspect again) and pulls the cable once the app list is being read, the
  // exchanges slowed down so that the run is surely not over by then.
  void inspectAndUnplugMidway(const devsim::SamplePhone& p) {
    sim().setLatency(std::chrono::milliseconds(15));
    QQuickItem* button = item("inspectButton");
    if (!button || !button->isVisible()) button = item("inspectAgain");
    ASSERT_NO_FATAL_FAILURE(click(button));
    const std::string apps = inspect::StepText(inspect::StepApps, "en");
    ASSERT_TRUE(eventually(
        [&] {
          auto d = find(p.udid);
          return d && d->phase == phaseInspecting && d->step && d->step("en") == apps;
        },
        30s));
    ASSERT_TRUE(sim().detach(p.deviceID));
    spin(100ms);
    sim().setLatency({});
  }
  std::string unpluggedText(const devsim::SamplePhone& p) {
    return locales::In(app->language()).InspectionUnplugged(find(p.udid)->title(app->language()));
  }

  // What the report page shows of each line of the table and of the facts, as a person reads
  // it: scrolled to each line in turn.
  QStringList pageLines() {
    QStringList out{text(item("verdictText", item("reportLoader")))};
    QQuickItem* list = item("checksList");
    auto& rows = *qobject_cast<ReportRows*>(reportModel->rows());
    for (int i = 0; i < rows.rowCount(); ++i) {
      const QString key = rows.data(rows.index(i), ReportRows::KeyRole).toString();
      QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, i), Q_ARG(int, 1));
      spin(5ms);
      QQuickItem* line = item(key, list);
      if (!line) {
        out.push_back(key + ": <not made>");
        continue;
      }
      QStringList cells;
      for (const char* cell : {"name", "factoryValue", "factoryDate", "readValue", "readDate",
                               "statusLabel", "detail"})
        if (QQuickItem* c = item(cell, line); c && c->isVisible()) cells.push_back(text(c));
      out.push_back(cells.join(" | "));
    }
    return out;
  }
};

TEST_F(WindowStored, UnpluggedMidInspectionKeepsNothingAndStaysOnThePhonesPage) {
  load();
  ASSERT_NO_FATAL_FAILURE(plugIn(kDana));
  ASSERT_NO_FATAL_FAILURE(plugIn(kEmil));

  // Never inspected before: the page says what happened instead of jumping to Dana.
  ASSERT_NO_FATAL_FAILURE(inspectAndUnplugMidway(kEmil));
  ASSERT_TRUE(eventually([&] { return item("error") && item("error")->isVisible(); }));
  EXPECT_EQ(app->shown()->dev.UDID, kEmil.udid);
  EXPECT_EQ(text(item("errorTitle")).toStdString(), unpluggedText(kEmil));
  EXPECT_FALSE(item("retry")->isVisible()) << "nothing to retry with the phone gone";
  app->setLocale("zh-Hans");
  ASSERT_TRUE(
      eventually([&] { return text(item("errorTitle")).toStdString() == unpluggedText(kEmil); }));
  app->setLocale("en");
  spin(1500ms);
  EXPECT_TRUE(stored().empty()) << "the run ended in the background and kept nothing";

  // Back, inspected in full: the first stored inspection, nothing to compare with.
  ASSERT_TRUE(sim().attach(kEmil.deviceID));
  ASSERT_TRUE(eventually([&] { return inPhase(kEmil, phaseOverview); }));
  ASSERT_TRUE(
      eventually([&] { return item("inspectButton") && item("inspectButton")->isVisible(); }));
  ASSERT_NO_FATAL_FAILURE(inspectByClick(kEmil));
  ASSERT_NO_FATAL_FAILURE(waitUntilKept(kEmil));
  const auto first = stored();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_FALSE(item("changesPanel")->isVisible());

  // With a report on screen: the report stays, under the note; nothing more is stored.
  ASSERT_NO_FATAL_FAILURE(inspectAndUnplugMidway(kEmil));
  ASSERT_TRUE(
      eventually([&] { return item("historyNotice") && item("historyNotice")->isVisible(); }));
  EXPECT_TRUE(item("reportLoader")->isVisible());
  EXPECT_EQ(text(item("historyNoticeText")).toStdString(), unpluggedText(kEmil));
  spin(1500ms);
  EXPECT_EQ(stored().size(), 1u);
  EXPECT_EQ(find(kEmil.udid)->lastStored->id, first[0].id);

  // The next inspection is compared with the finished one: nothing changed.
  ASSERT_TRUE(sim().attach(kEmil.deviceID));
  ASSERT_TRUE(eventually([&] { return item("inspectAgain")->isEnabled(); }));
  ASSERT_NO_FATAL_FAILURE(click(item("inspectAgain")));
  ASSERT_TRUE(eventually([&] { return stored().size() == 2; }, 60s));
  ASSERT_TRUE(eventually([&] { return item("changesPanel")->isVisible(); }));
  spin(30ms);
  EXPECT_FALSE(item("historyNotice")->isVisible());
  EXPECT_EQ(text(item("changesHeading")).toStdString(),
            locales::In("en").HistoryNoChanges(history::inspectionTime(first[0]),
                                               std::to_string(first[0].id)));
  EXPECT_TRUE(changeLines().isEmpty()) << changeLines().join("|").toStdString();
}

// A change of a check's state is worded in the window's language of the moment, values too.
TEST_F(WindowStored, TheChangesFollowTheWindowsLanguage) {
  ASSERT_NO_FATAL_FAILURE(serveEmilAsHeWas("locked"));
  const usbmux::Settings usual = theUsualSimulator;
  load();
  ASSERT_TRUE(other->sim().attach(kEmil.deviceID));
  ASSERT_TRUE(eventually([&] { return inPhase(kEmil, phaseOverview); }));
  ASSERT_TRUE(
      eventually([&] { return item("inspectButton") && item("inspectButton")->isVisible(); }));
  ASSERT_NO_FATAL_FAILURE(inspectByClick(kEmil));
  ASSERT_NO_FATAL_FAILURE(waitUntilKept(kEmil));
  closeWindow();
  env.mux = usual;
  load();
  ASSERT_NO_FATAL_FAILURE(plugIn(kEmil));
  ASSERT_NO_FATAL_FAILURE(inspectByClick(kEmil));
  ASSERT_TRUE(eventually([&] { return item("changesPanel")->isVisible(); }));
  for (const char* lang : {"en", "de", "zh-Hans"}) {
    SCOPED_TRACE(lang);
    app->setLocale(lang);
    const auto m = locales::In(lang);
    const std::string want =
        "· " +
        history::changeText({history::What::ActivationLock, "", m.FindMyOn(), m.ValueOff()}, lang);
    ASSERT_TRUE(eventually([&] {
      return changeLines().size() == 1 && changeLines()[0].toStdString() == want;
    })) << changeLines().join("|").toStdString();
  }
}

TEST_F(WindowStored, ALanguageRoundTripIsNoChange) {
  load();
  ASSERT_NO_FATAL_FAILURE(plugInInspectAndKeep(kEmil));
  for (const char* lang : {"zh-Hans", "de"}) {
    SCOPED_TRACE(lang);
    app->setLocale(lang);
    const std::size_t before = stored().size();
    ASSERT_NO_FATAL_FAILURE(click(item("inspectAgain")));
    ASSERT_TRUE(eventually([&] { return stored().size() == before + 1; }, 60s));
    ASSERT_TRUE(eventually([&] { return item("changesPanel")->isVisible(); }));
    spin(30ms);
    EXPECT_TRUE(changeLines().isEmpty()) << changeLines().join("|").toStdString();
  }
}

TEST_F(WindowStored, AStoredInspectionShowsAsTheLivePageInEachLanguage) {
  load();
  ASSERT_NO_FATAL_FAILURE(plugInInspectAndKeep(kEmil));
  const auto rows = stored();
  ASSERT_EQ(rows.size(), 1u);
  for (const char* lang : {"en", "zh-Hans", "de"}) {
    SCOPED_TRACE(lang);
    app->setLocale(lang);
    spin(50ms);
    const QStringList live = pageLines();
    ASSERT_GT(live.size(), 10);
    ASSERT_NO_FATAL_FAILURE(click(item("overviewButton")));
    ASSERT_NO_FATAL_FAILURE(openList());
    ASSERT_TRUE(eventually([&] { return row(rows[0].id) && row(rows[0].id)->isVisible(); }));
    ASSERT_NO_FATAL_FAILURE(click(row(rows[0].id)));
    ASSERT_TRUE(eventually([&] { return item("storedNotice")->isVisible(); }));
    spin(50ms);
    EXPECT_EQ(pageLines().join("\n").toStdString(), live.join("\n").toStdString());
    // Copy hands out what the page shows: the report in the window's language.
    ASSERT_NO_FATAL_FAILURE(click(item("copy")));
    ASSERT_FALSE(clipboard.empty());
    EXPECT_EQ(clipboard.back(), inspect::Text(*find(kEmil.udid)->reportIn(lang)));
    ASSERT_NO_FATAL_FAILURE(click(item("backToPhone")));
    ASSERT_TRUE(eventually([&] { return item("overviewLoader")->isVisible(); }));
    ASSERT_NO_FATAL_FAILURE(click(item("viewReportButton")));
    ASSERT_TRUE(eventually([&] { return item("reportLoader")->isVisible(); }));
  }
}

TEST_F(WindowStored, TheListIsInTheWindowsLanguageWhateverEachInspectionWasMadeIn) {
  // The first issue as the live page's list of issues words it in `lang`.
  const auto firstIssueIn = [&](std::string_view lang) {
    const auto issues = find(kEmil.udid)->reportIn(lang)->Issues();
    if (issues.empty()) return std::string();
    const inspect::Check& c = issues.front();
    return inspect::plain(c.Value.empty() ? c.Title : c.Title + " " + c.Value);
  };
  const auto shownIssues = [&](const std::vector<history::Inspection>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows)
      if (QQuickItem* it = row(r.id); it && it->isVisible())
        out.push_back(text(item("historyIssue", it)).toStdString());
    return out;
  };
  load();
  ASSERT_NO_FATAL_FAILURE(plugInInspectAndKeep(kEmil));
  // Chinese chosen in the picker (one above English), then inspected again.
  QQuickItem* picker = item("languagePicker");
  ASSERT_TRUE(picker);
  picker->forceActiveFocus();
  QTest::keyClick(window, Qt::Key_Up);
  ASSERT_EQ(app->language(), "zh-Hans");
  ASSERT_NO_FATAL_FAILURE(click(item("inspectAgain")));
  ASSERT_TRUE(eventually([&] { return stored().size() == 2; }, 60s));
  ASSERT_NO_FATAL_FAILURE(waitUntilKept(kEmil));
  const auto rows = stored();
  ASSERT_EQ(rows[1].lang, "en");
  const std::string zh = firstIssueIn("zh-Hans");
  ASSERT_FALSE(zh.empty());
  ASSERT_NE(rows[1].firstIssue, zh) << "the English row's column is in English";

  ASSERT_NO_FATAL_FAILURE(click(item("overviewButton")));
  ASSERT_NO_FATAL_FAILURE(openList());
  ASSERT_TRUE(eventually([&] { return shownIssues(rows).size() == 2; }));
  EXPECT_EQ(shownIssues(rows), (std::vector<std::string>{zh, zh}));

  // German with the list open: the words follow at once, without the history being read again
  // (it is gone by then, and the list does not say so).
  std::filesystem::remove(file());
  QMetaObject::invokeMethod(picker, "activated", Q_ARG(int, 2));
  ASSERT_EQ(app->language(), "de");
  const std::string de = firstIssueIn("de");
  ASSERT_TRUE(eventually([&] {
    return shownIssues(rows) == std::vector<std::string>{de, de};
  })) << (shownIssues(rows).empty() ? std::string("no rows") : shownIssues(rows).front());
  EXPECT_TRUE(isOpen("historyDialog"));
  EXPECT_FALSE(item("historyMessage", dialogContent("historyDialog"))->isVisible());
}

TEST_F(WindowStored, AnInspectionAnotherStationDeletedSaysSoAndTheListFollows) {
  load();
  ASSERT_NO_FATAL_FAILURE(plugInInspectAndKeep(kEmil));
  ASSERT_NO_FATAL_FAILURE(click(item("inspectAgain")));
  ASSERT_TRUE(eventually([&] { return stored().size() == 2; }, 60s));
  ASSERT_NO_FATAL_FAILURE(click(item("overviewButton")));
  ASSERT_TRUE(eventually([&] { return item("lastInspected")->isVisible(); }));
  const auto rows = stored();
  ASSERT_NO_FATAL_FAILURE(openList());
  ASSERT_TRUE(eventually([&] { return shownRows(rows).size() == 2; }));

  // The other station's window, on the same history, clears it.
  App station("en", env);
  station.clearHistory("");
  ASSERT_TRUE(eventually([&] { return stored().empty(); }));

  ASSERT_NO_FATAL_FAILURE(click(row(rows[1].id)));
  QQuickItem* list = dialogContent("historyDialog");
  ASSERT_TRUE(eventually([&] { return shownRows(rows).empty(); }));
  EXPECT_TRUE(isOpen("historyDialog"));
  EXPECT_FALSE(item("storedNotice")->isVisible());
  EXPECT_EQ(text(item("historyMessage", list)).toStdString(), locales::In("en").HistoryDeleted());
  key(Qt::Key_Escape);
  ASSERT_TRUE(eventually([&] { return !isOpen("historyDialog"); }));
  EXPECT_FALSE(item("lastInspected")->isVisible()) << "the overview follows the history";

  // Inspected again here, then cleared there: coming back to the phone's overview, its line
  // follows without the list being opened.
  ASSERT_NO_FATAL_FAILURE(inspectByClick(kEmil));
  ASSERT_NO_FATAL_FAILURE(waitUntilKept(kEmil));
  ASSERT_NO_FATAL_FAILURE(click(item("overviewButton")));
  ASSERT_TRUE(eventually([&] { return item("lastInspected")->isVisible(); }));
  ASSERT_NO_FATAL_FAILURE(click(item("viewReportButton")));
  station.clearHistory("");
  ASSERT_TRUE(eventually([&] { return stored().empty(); }));
  ASSERT_NO_FATAL_FAILURE(click(item("overviewButton")));
  ASSERT_TRUE(eventually([&] { return !item("lastInspected")->isVisible(); }));
}

}  // namespace
}  // namespace velkaro::gui::testing
