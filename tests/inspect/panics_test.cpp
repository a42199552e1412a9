// The panic logs' analysis: the signature table against its own examples, the rhythm rule,
// grouping, and the "Panic logs" check's statuses and words in the three languages.
#include "inspect/analysis/panics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <re2/re2.h>

#include <filesystem>
#include <fstream>

#include "inspect/analysis/analyze.h"
#include "inspect/report/report_json.h"
#include "phone_fixture.h"

namespace velkaro::inspect {
namespace {

using namespace testing;
using std::chrono::days;
using std::chrono::hours;
using std::chrono::minutes;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

const locales::Messages m{"en"};

services::PanicLog panicAt(TimePoint when, std::string panic, int n = 0) {
  services::PanicFields f{.Time = when,
                          .Build = "iPhone OS 17.3.1 (21D61)",
                          .Product = "iPhone12,1",
                          .Text = panic,
                          .Lines = {}};
  for (std::size_t at = 0; at < panic.size();) {
    auto end = panic.find('\n', at);
    if (end == std::string::npos) end = panic.size();
    if (end > at) f.Lines.push_back(panic.substr(at, end - at));
    at = end + 1;
  }
  return {.File = "/panic-full-" + std::to_string(n) + ".ips",
          .Date = when,
          .Fields = f,
          .Err = std::nullopt};
}

const std::string kMic2 =
    "panic(cpu 5 caller 0xfffffff01e9a3b10): userspace watchdog timeout: no successful checkins "
    "from thermalmonitord in 180 seconds\nMissing sensor(s): mic2 \n";
const std::string kSEP = "panic(cpu 0 caller 0xfffffff02a8f3d54): SEP Panic: :sks /sks : 0x5";
const std::string kWifi =
    "panic(cpu 1 caller 0xfffffff02e4b3a08): \"AppleBCMWLANCore::handleTrap(): Chip trap\"";

// A product the row applies to: inside its model limits, else one no row is limited to.
std::string productFor(const PanicSignature& s) {
  return s.Models.empty() ? "iPhone17,1" : s.Models.front() + "1";
}

TEST(PanicSignatures, EachRowNamesItsExampleAndNoEarlierRowTakesIt) {
  const auto& table = BuiltinPanicSignatures();
  ASSERT_GE(table.Rows.size(), 10u) << "the built-in table parses";
  std::set<std::string> ids;
  for (std::size_t j = 0; j < table.Rows.size(); ++j) {
    const PanicSignature& row = table.Rows[j];
    SCOPED_TRACE(row.Id);
    EXPECT_TRUE(ids.insert(row.Id).second) << "ids are unique";
    const auto got = table.match(row.Example, productFor(row));
    ASSERT_TRUE(got);
    EXPECT_EQ(got->Signature->Id, row.Id);
    for (std::size_t i = 0; i < j; ++i) {
      if (!table.Rows[i].appliesTo(productFor(row))) continue;
      EXPECT_FALSE(RE2::PartialMatch(row.Example, *table.Rows[i].Re))
          << "shadowed by " << table.Rows[i].Id;
    }
  }
}

TEST(PanicSignatures, ModelLimitsAndWhatIsNamed) {
  const auto& table = BuiltinPanicSignatures();
  struct Case {
    std::string panic, product, id, what;
  };
  const Case cases[] = {
      {kMic2, "iPhone12,1", "missing-sensor-mic-port-flex", "mic2"},
      {kMic2, "iPhone16,1", "missing-sensor-mic", "mic2"},
      {"Missing sensor(s): TG0B TG0V", "iPhone13,2", "missing-sensor-battery", "TG0B"},
      {"Missing sensor(s): Prs0\n", "", "missing-sensor-barometer", "Prs0"},
      {kSEP, "iPhone12,1", "sep", "SEP Panic"},
      {"panic(cpu 0 caller 0x1): Kernel data abort.", "iPhone12,1", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panic + " on " + c.product);
    const auto got = table.match(c.panic, c.product);
    if (c.id.empty()) {
      EXPECT_FALSE(got);
      continue;
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(got->Signature->Id, c.id);
    EXPECT_EQ(got->What, c.what);
  }
}

TEST(PanicSignatures, FileReplacesTheTableAndBadFilesSayWhy) {
  struct Case {
    const char* name;
    std::string text;
    const char* error;  // empty: parses
  };
  const Case cases[] = {
      {"comments and one row",
       "// mine\n{\"Signatures\": [{\"id\": \"x\", \"pattern\": \"boom\", \"part\": \"modem\", "
       "\"firmness\": \"established\"}]}",
       ""},
      {"unknown part",
       "{\"Signatures\": [{\"id\": \"x\", \"pattern\": \"a\", \"part\": \"toaster\", "
       "\"firmness\": \"model\"}]}",
       "panic signature 1: x: unknown part \"toaster\""},
      {"bad pattern",
       "{\"Signatures\": [{\"id\": \"x\", \"pattern\": \"(\", \"part\": \"modem\", "
       "\"firmness\": \"model\"}]}",
       "panic signature 1: x: pattern: missing )"},
      {"no list", "{\"version\": \"1\"}", "no Signatures list"},
      {"not JSON", "Signatures", "not a JSON object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto got = ParsePanicSignatures(c.text);
    if (*c.error == '\0') {
      ASSERT_TRUE(got) << got.error().text();
      EXPECT_EQ(got->match("a boom", "")->Signature->Id, "x");
    } else {
      ASSERT_FALSE(got);
      EXPECT_THAT(got.error().text(), HasSubstr(c.error));
    }
  }
  const auto dir = std::filesystem::temp_directory_path() / "velkaro-panic-table-test";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "table.json") << cases[0].text;
  const auto found = FindPanicSignatures({dir / "missing.json", dir / "table.json"});
  ASSERT_TRUE(found.table);
  EXPECT_EQ(found.table->Rows.size(), 1u);
  std::ofstream(dir / "bad.json") << cases[1].text;
  const auto bad = FindPanicSignatures({dir / "bad.json", dir / "table.json"});
  EXPECT_FALSE(bad.table) << "a bad file ends the search with its error";
  EXPECT_TRUE(bad.error);
  std::filesystem::remove_all(dir);
}

TEST(SteadyRhythm, RegularGapsOnly) {
  const TimePoint t0 = analysisTime();
  struct Case {
    const char* name;
    std::vector<TimePoint> times;
    std::optional<std::chrono::seconds> want;
  };
  const Case cases[] = {
      {"every three minutes", {t0, t0 + minutes(3), t0 + minutes(6), t0 + minutes(9)}, minutes(3)},
      {"out of order, slightly uneven", {t0 + minutes(7), t0, t0 + minutes(3)}, minutes(4)},
      {"two are no rhythm", {t0, t0 + minutes(3)}, std::nullopt},
      {"one long pause", {t0, t0 + minutes(3), t0 + minutes(6), t0 + days(20)}, std::nullopt},
      {"all at once", {t0, t0, t0}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(steadyRhythm(c.times), c.want);
  }
}

TEST(GroupPanics, BySignatureAndWhatElseByFirstLine) {
  const TimePoint now = analysisTime();
  const std::vector<services::PanicLog> logs = {
      panicAt(now - hours(1), kMic2, 1),
      panicAt(now - hours(5), "Missing sensor(s): MIC2", 2),
      panicAt(now - days(40), kMic2, 3),
      panicAt(now - hours(2), "panic(cpu 3 caller 0xfffffff011111111): Kernel data abort.", 4),
      panicAt(now - hours(3), "panic(cpu 1 caller 0xfffffff022222222): Kernel data abort.", 5),
      {.File = "/panic-full-6.ips", .Date = now, .Fields = std::nullopt, .Err = Error("afc")},
  };
  const auto groups = groupPanics(logs, BuiltinPanicSignatures(), "iPhone12,1", now, m);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].Signature, "missing-sensor-mic-port-flex");
  EXPECT_EQ(groups[0].Part, m.PanicPartNameChargingPortFlex());
  EXPECT_EQ(groups[0].Count, 3);
  EXPECT_EQ(groups[0].Recent, 2) << "the one of 40 days ago is not recent";
  EXPECT_EQ(groups[0].Last, now - hours(1));
  EXPECT_EQ(groups[0].First, now - days(40));
  EXPECT_THAT(groups[0].Files,
              ElementsAre("/panic-full-1.ips", "/panic-full-2.ips", "/panic-full-3.ips"));
  EXPECT_EQ(groups[1].Signature, "");
  EXPECT_EQ(groups[1].Part, m.PanicUnrecognised("Kernel data abort."))
      << "callers and addresses do not split a kind";
  EXPECT_EQ(groups[1].Count, 2);
}

// The base phone with these panic logs, analysed in `lang`.
const Check* panicCheck(const Report& r, std::string_view lang) {
  const auto title = locales::Messages(std::string(lang)).CheckPanicLogs();
  for (const Check& c : r.Checks)
    if (c.Title == title) return &c;
  return nullptr;
}

Report analysed(std::optional<std::vector<services::PanicLog>> logs, std::string_view lang = "en") {
  RawData raw = basePhone();
  raw.AnalyticsScan = services::AnalyticsScan{};
  raw.Panics = std::move(logs);
  return Analyze(raw, analysisTime(), lang);
}

std::vector<services::PanicLog> loop(int count, minutes every, const std::string& panic) {
  std::vector<services::PanicLog> logs;
  for (int i = 0; i < count; ++i)
    logs.push_back(panicAt(analysisTime() - hours(2) - every * i, panic, i));
  return logs;
}

TEST(PanicLogsCheck, StatusesAndWords) {
  const TimePoint now = analysisTime();
  struct Case {
    const char* name;
    std::optional<std::vector<services::PanicLog>> logs;
    Status status;
    std::string value;
    std::vector<std::string> detailHas;
  };
  std::vector<services::PanicLog> unreadable = {
      panicAt(now - days(3), kSEP, 1),
      {.File = "/panic-full-2.ips", .Date = now, .Fields = std::nullopt, .Err = Error("x")}};
  const Case cases[] = {
      {"none",
       std::vector<services::PanicLog>{},
       Status::Pass,
       "No panic logs",
       {m.PanicNoneDetail()}},
      {"not listed", std::nullopt, Status::Unknown, "", {m.PanicUnread()}},
      {"repeating after a repair",
       loop(14, minutes(5), kMic2),
       Status::Warn,
       "Repeating panic: Charging-port flex",
       {"Points to the charging-port flex (mic2 missing), 14 times within 1 day; check or "
        "replace the charging-port flex. How firm: depends on the model.",
        "14 panics about every 5 minutes", m.PanicNoProof()}},
      {"two old unrelated",
       std::vector{panicAt(now - days(120), kSEP, 1), panicAt(now - days(200), kWifi, 2)},
       Status::Info,
       "2 panic logs, the last on 2026-02-01",
       {"Secure Enclave (SEP Panic): 1 panic, the last on 2026-02-01",
        "Wi-Fi/Bluetooth chip (AppleBCMWLANCore): 1 panic", m.PanicOld()}},
      {"one recent and one unreadable",
       unreadable,
       Status::Info,
       "1 panic log, the last on 2026-05-29",
       {"1 panic log could not be read"}},
      {"different kinds at a steady rhythm",
       std::vector{panicAt(now - minutes(10), kSEP, 1), panicAt(now - minutes(20), kWifi, 2),
                   panicAt(now - minutes(30), kMic2, 3)},
       Status::Warn,
       "Panics at a steady rhythm",
       {"3 panics about every 10 minutes"}},
      {"unrecognised repeating",
       loop(2, minutes(60 * 24), "panic(cpu 0 caller 0x1): odd"),
       Status::Warn,
       "Repeating panic: Unrecognised",
       {"Unrecognised (“odd”): 2 panics"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Report r = analysed(c.logs);
    const Check* check = panicCheck(r, "en");
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->Status, c.status);
    EXPECT_EQ(check->Value, c.value);
    for (const auto& part : c.detailHas) EXPECT_THAT(check->Detail, HasSubstr(part));
    EXPECT_EQ(check->Category, m.CategoryParts());
    const auto issues = r.Issues();
    const bool listed = std::any_of(issues.begin(), issues.end(),
                                    [&](const Check& i) { return i.Title == check->Title; });
    EXPECT_EQ(listed, c.status == Status::Warn) << "a main issue exactly when it warns";
  }
}

TEST(PanicLogsCheck, RepeatingPanicInEveryLanguage) {
  for (const std::string lang : {"en", "de", "zh-Hans"}) {
    SCOPED_TRACE(lang);
    const locales::Messages ml(lang);

    const Report r = analysed(loop(14, minutes(3), kMic2), lang);
    const Check* check = panicCheck(r, lang);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->Status, Status::Warn);
    EXPECT_EQ(check->Value, ml.PanicRepeats(ml.PanicPartNameChargingPortFlex()));
    EXPECT_THAT(check->Detail, HasSubstr(ml.PanicPartChargingPortFlex()));
    EXPECT_THAT(check->Detail, HasSubstr(ml.PanicFirmModel()));
    EXPECT_THAT(check->Detail, Not(HasSubstr("{"))) << "every placeholder is filled";
    ASSERT_FALSE(r.Manual.empty());
    EXPECT_EQ(r.Manual.front(), ml.ManualPanics(ml.PanicPartChargingPortFlex()));
    ASSERT_EQ(r.Panics.size(), 1u);
    EXPECT_EQ(r.Panics[0].Part, ml.PanicPartNameChargingPortFlex());
  }
}

TEST(PanicLogsCheck, JsonCarriesTheGroups) {
  const Report r = analysed(loop(3, minutes(3), kMic2));
  auto json = JSON(r);
  ASSERT_TRUE(json);
  for (const char* member :
       {R"("Signature": "missing-sensor-mic-port-flex")", R"("Part": "Charging-port flex")",
        R"("What": "mic2")", R"("Firmness": "depends on the model")", R"("Count": 3)",
        R"("Files": [)", R"("Summary": "Charging-port flex (mic2 missing): 3 panics)"})
    EXPECT_THAT(*json, HasSubstr(member));
  EXPECT_THAT(*json, HasSubstr(R"("PanicUnread": 0)"));
  EXPECT_THAT(analysed(std::vector<services::PanicLog>{}).Manual.front(), Not(HasSubstr("panic")))
      << "no panic item to check by hand without panics";
}

}  // namespace
}  // namespace velkaro::inspect
