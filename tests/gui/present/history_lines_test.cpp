#include "gui/present/report/history_lines.h"

#include <gtest/gtest.h>

#include "gui/present/report/history_list.h"
#include "history/changes_text.h"
#include "locales/locales.h"

namespace velkaro::gui::present {
namespace {

using history::Change;
using history::What;
using inspect::Mask;
using inspect::masker;

class HistoryLines : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(locales::Load()); }
};

history::Inspection older() {
  history::Inspection i;
  i.id = 4;
  i.timeMs = 1'700'000'000'000;
  i.verdict = inspect::Status::Warn;
  i.verdictText = "Einige Punkte brauchen Aufmerksamkeit";  // read in German
  i.lang = "de";
  return i;
}

// The panel says exactly what -compare prints for the same changes, in every language.
TEST_F(HistoryLines, ThePanelIsTheComparisonsTextLineByLine) {
  const std::vector<Change> battery = {
      {What::BatterySerial, "", "F5D9392E1LPL5V1AX", "F5D6071M2HZQ1W7AD"},
      {What::BatteryHealth, "", "76", "100"}};
  const std::vector<Change> identity = {{What::SerialUnderUDID, "", "C39XK0LJHG7F", "F2LZJ0B3N72J"},
                                        {What::Profile, "com.x.mdm", "", "MDM\x1b[2J"}};
  struct Case {
    const char* name;
    std::vector<Change> changes;
  } cases[] = {{"nothing", {}}, {"battery", battery}, {"identity and profile", identity}};
  const Mask none = masker(false);
  for (const Case& c : cases)
    for (const char* lang : {"en", "de", "zh-Hans"}) {
      SCOPED_TRACE(std::string(c.name) + " " + lang);
      const ChangesPanel panel = changesPanel(older(), c.changes, lang, none);
      std::string joined = panel.heading + "\n";
      for (const ChangeLine& l : panel.lines) joined += "  · " + l.text + "\n";
      EXPECT_EQ(joined, history::changesText(older(), c.changes, lang));
      for (std::size_t i = 0; i < c.changes.size(); ++i)
        EXPECT_EQ(panel.lines[i].finding, c.changes[i].what == What::SerialUnderUDID);
      for (const ChangeLine& l : panel.lines) EXPECT_EQ(l.text.find('\x1b'), std::string::npos);
    }
}

TEST_F(HistoryLines, HiddenIdentifiersHideTheOlderValuesToo) {
  const std::vector<Change> changes = {
      {What::BatterySerial, "", "F5D9392E1LPL5V1AX", "F5D6071M2HZQ1W7AD"},
      {What::BatteryCycles, "", "812", "41"}};
  const ChangesPanel panel = changesPanel(older(), changes, "en", masker(true));
  EXPECT_EQ(panel.lines[0].text, "Battery serial number: F5D***1AX → F5D***7AD");
  EXPECT_EQ(panel.lines[1].text, "Charge cycles: 812 → 41") << "counts are no identifiers";
}

TEST_F(HistoryLines, TheLastInspectionIsWordedInTheWindowsLanguage) {
  const std::string when = history::inspectionTime(older());
  EXPECT_EQ(lastInspected(older(), "en"),
            "Last inspected " + when + ": " + locales::In("en").VerdictWarn());
  history::Inspection passed = older();
  passed.verdict = inspect::Status::Pass;
  EXPECT_EQ(lastInspected(passed, "zh-Hans"), locales::In("zh-Hans").HistoryLastInspected(
                                                  when, locales::In("zh-Hans").VerdictPass()));
}

TEST_F(HistoryLines, TheListWordsEachStoredVerdictInTheWindowsLanguage) {
  struct Case {
    inspect::Status status;
    const char* lang;
    std::string verdict;
    Paint paint;
  };
  const Case cases[] = {
      {inspect::Status::Pass, "en", locales::In("en").VerdictPass(), Paint::of(ThemeRole::Success)},
      {inspect::Status::Warn, "de", locales::In("de").VerdictWarn(), Paint::of(ThemeRole::Warning)},
      {inspect::Status::Fail, "zh-Hans", locales::In("zh-Hans").VerdictFail(),
       Paint::of(ThemeRole::Danger)},
      {inspect::Status::Unknown, "en", locales::In("en").VerdictUnknown(),
       Paint::of(ThemeRole::MutedText)},
  };
  for (const Case& c : cases) {
    history::Inspection row = older();  // its stored texts are German
    row.verdict = c.status;
    row.firstIssue = "<b>Akku</b>: Wartung";
    // A row from before the words were kept in each language shows its column's.
    const auto rows = historyRows({{row, {}}}, c.lang);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (HistoryRow{4, history::inspectionTime(row), c.verdict, c.paint,
                                   "<b>Akku</b>: Wartung"}))
        << c.lang;
  }
  // A row with its first issue kept in each language shows the window's language's words,
  // the identifiers they quote marked for the list's mask; a language it lacks falls back to
  // the column.
  history::Listed quoting{older(), {}};
  quoting.row.serial = "C39YX0ABCDEF";
  quoting.row.imei = "353918745260188";
  quoting.row.firstIssue = "Seriennummer C39YX0ABCDEF";
  quoting.firstIssue = {{"en", "IMEI 353918745260188; serial C39YX0ABCDEF"},
                        {"zh-Hans", "序列号 C39YX0ABCDEF"}};
  const struct {
    const char* lang;
    std::string shown, masked;
  } words[] = {
      {"en", "IMEI 353918745260188; serial C39YX0ABCDEF", "IMEI 353***018*; serial C39***DEF"},
      {"zh-Hans", "序列号 C39YX0ABCDEF", "序列号 C39***DEF"},
      {"de", "Seriennummer C39YX0ABCDEF", "Seriennummer C39***DEF"},
  };
  for (const auto& w : words) {
    const std::string issue = historyRows({quoting}, w.lang)[0].issue;
    EXPECT_EQ(inspect::present(issue, false), w.shown) << w.lang;
    EXPECT_EQ(inspect::present(issue, true), w.masked) << w.lang;
  }
  EXPECT_EQ(
      storedNotice(older(), "en"),
      "Stored inspection of " + history::inspectionTime(older()) + " (inspection 4), read-only");
  for (const char* lang : {"de", "zh-Hans"}) {
    const std::string notice = storedNotice(older(), lang);
    EXPECT_NE(notice.find(history::inspectionTime(older())), std::string::npos) << lang;
    EXPECT_NE(notice.find('4'), std::string::npos) << lang;
  }
}

TEST_F(HistoryLines, ThePrivacyNoteSaysWhereReportsAreKept) {
  const auto m = locales::In("de");
  EXPECT_EQ(privacyNote(history::Location::Kind::Off, "de"), m.SidebarPrivacy());
  EXPECT_EQ(privacyNote(history::Location::Kind::File, "de"), m.SidebarPrivacyKept());
  EXPECT_EQ(privacyNote(history::Location::Kind::Postgres, "de"), m.SidebarPrivacyShared());
  EXPECT_EQ(clearQuestion("", "de"), m.ClearHistoryQuestionAll());
  EXPECT_EQ(clearQuestion("Emils iPhone", "de"), m.ClearHistoryQuestionPhone("Emils iPhone"));
}

}  // namespace
}  // namespace velkaro::gui::present
