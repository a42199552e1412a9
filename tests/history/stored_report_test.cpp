// A stored report read back: what the window shows of an earlier inspection must be the report
// that was stored, and a changed row must never crash it.
#include "history/stored_report.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "../inspect/phone_fixture.h"
#include "../support/identifier_leaks.h"
#include "inspect/analysis/analyze.h"
#include "inspect/html/report_html.h"
#include "inspect/report/report_json.h"
#include "inspect/report/report_text.h"

namespace velkaro::history {
namespace {

using namespace std::chrono;

inspect::Report everyMember() {
  inspect::Report r;
  r.Lang = "de";
  r.Time = inspect::TimePoint(milliseconds(1765862029123));
  r.UDID = "00008030-001C2D3E4F506A1B";
  r.Summary = {"Emils iPhone", "iPhone 11",      "iPhone12,1",     "64 GB",  "1",
               "Schwarz",      "#1f2020",        "17.3.1 (21D61)", "Europa", "MWLT2",
               "F2LZJ0B3N72J", "353947102854135"};
  r.Sections = {{"Gerät", "Hinweis", {{"Name", "<b>Emil</b>"}, {"Modell", "iPhone 11"}}},
                {"Leer", "", {}}};
  inspect::Battery b;
  b.Present = true;
  b.DesignCapacity = 3110;
  b.MaxCapacity = 2364;
  b.HealthPercent = 76.01;
  b.SystemHealth = 76;
  b.CycleCount = 812;
  b.HasCycleCount = b.HasDesign = b.HasMax = true;
  b.TemperatureC = 29.5;
  b.Serial = "F5D9392E1LPL5V1AX";
  b.Maker = "Sunwoda";
  b.Made = sys_days(year(2019) / 9 / 23);
  b.LogDate = sys_days(year(2025) / 1 / 2) + hours(3) + minutes(4) + seconds(5);
  b.LogNote = "kein Eintrag";
  r.Battery = b;
  r.Apps = {{"com.example.a", "A", "1.0", "User", "Grund"}};
  r.AppCount = 42;
  r.Profiles = {{"com.example.mdm", "MDM", "Firma", true}, {"", "Wifi", "", false}};
  r.Manual = {"Tasten prüfen", "Kamera prüfen"};
  r.Errors = {"diagnostics: timeout"};
  r.Raw = {{"lockdown", {{"SerialNumber", "F2LZJ0B3N72J"}}}};
  const inspect::Status statuses[] = {inspect::Status::Pass, inspect::Status::Info,
                                      inspect::Status::Warn, inspect::Status::Fail,
                                      inspect::Status::Unknown};
  for (auto st : statuses) {
    inspect::Check c;
    c.Category = "Teile";
    c.Title = std::string("Prüfung ") + std::string(inspect::String(st));
    c.Value = "Wert";
    c.Status = st;
    c.Detail = "Einzelheit";
    r.Checks.push_back(c);
  }
  return r;
}

Inspection rowOf(const inspect::Report& r) {
  Inspection row;
  row.id = 7;
  row.timeMs = duration_cast<milliseconds>(r.Time.time_since_epoch()).count();
  row.report = *inspect::JSON(r);
  return row;
}

TEST(StoredReport, ReadsBackWhatWasStored) {
  const inspect::Report r = everyMember();
  auto back = storedReport(rowOf(r));
  ASSERT_TRUE(back) << back.error().text();
  EXPECT_EQ(*inspect::JSON(*back), *inspect::JSON(r));
  EXPECT_EQ(back->Time, r.Time);
  EXPECT_EQ(back->Verdict().Status, inspect::Status::Fail);
  EXPECT_EQ(back->Issues().size(), 2u);
  ASSERT_TRUE(back->Battery);
  EXPECT_EQ(back->Battery->Made, r.Battery->Made);

  inspect::Report bare;
  bare.Lang = "en";
  auto bareBack = storedReport(rowOf(bare));
  ASSERT_TRUE(bareBack);
  EXPECT_EQ(*inspect::JSON(*bareBack), *inspect::JSON(bare));
  EXPECT_FALSE(bareBack->Battery);
}

TEST(StoredReport, AnEarlierInspectionMasksAsItDidLive) {
  inspect::RawData raw = inspect::testing::basePhone();
  raw.Root["UniqueChipID"] = std::int64_t{7360716015329390};
  raw.Root["MLBSerialNumber"] = "C0790451ABCDEFGH";
  raw.Root["MobileEquipmentIdentifier"] = "49015420323751";
  raw.Parts["camera"] = plistx::Dictionary{{"BackCameraModuleSerialNumString", "DNM9011BBBBB"},
                                           {"BackTeleCameraModuleSerialNumString", "DNT4411TELE"}};
  raw.Parts["product"] = plistx::Dictionary{{"coverglass-serial-number", "CGL3344OWNPART+SUFFIX1"}};
  raw.SysCfg->emplace("MtSN", inspect::testing::bytes("CGL3344OWNPART+OTHER2"));
  for (const char* lang : {"en", "de"}) {
    SCOPED_TRACE(lang);
    const inspect::Report live = inspect::Analyze(raw, inspect::testing::analysisTime(), lang);
    auto stored = storedReport(rowOf(live));
    ASSERT_TRUE(stored) << stored.error().text();
    const auto ids = test_support::identifiersToHide(*inspect::JSON(live));
    test_support::expectNoneShown(inspect::Text(*stored, true), ids);
    test_support::expectNoneShown(inspect::HTML(*stored, true), ids);
    // Unmasked it reads as it did live.
    EXPECT_EQ(inspect::Text(*stored, false), inspect::Text(live, false));
    EXPECT_EQ(inspect::Text(*stored, true), inspect::Text(live, true));
  }
}

TEST(StoredReport, ChangedRowsReadAsFarAsTheyGo) {
  struct Case {
    const char* report;
    bool ok;
  };
  const Case cases[] = {
      {"", false},
      {"not json", false},
      {"[1,2]", false},
      {"{\"Lang\":\"en\"", false},
      {"{}", true},
      {R"({"Lang":5,"Summary":[],"Sections":{"x":1},"Battery":{"Present":"yes","Made":7},
          "Checks":[1,{"Title":null,"Status":"bogus"}],"Manual":[1,"m"],"Raw":"x"})",
       true},
      {R"({"Battery":{"Made":"2019-13-45T99:00:00Z","LogDate":"0001-01-01T00:00:00Z"}})", true},
      // Years the clock cannot hold.
      {R"({"Battery":{"Made":"1000-01-01T00:00:00Z","LogDate":"9000-01-01T00:00:00Z"}})", true},
  };
  for (const Case& c : cases) {
    Inspection row;
    row.report = c.report;
    auto r = storedReport(row);
    EXPECT_EQ(bool(r), c.ok) << c.report;
    if (!r) continue;
    EXPECT_TRUE(inspect::JSON(*r)) << c.report;
    if (r->Battery) {
      EXPECT_FALSE(r->Battery->Made) << c.report;
      EXPECT_FALSE(r->Battery->LogDate) << c.report;
    }
  }
  Inspection never;
  never.report = "{}";
  never.timeMs = std::numeric_limits<std::int64_t>::max();
  EXPECT_FALSE(storedReport(never)) << "a row time the clock cannot hold";
  Inspection odd;
  odd.report = R"({"Checks":[1,{"Title":null,"Status":"bogus"}],"Manual":[1,"m"]})";
  auto r = storedReport(odd);
  ASSERT_TRUE(r);
  ASSERT_EQ(r->Checks.size(), 1u);
  EXPECT_EQ(r->Checks[0].Status, inspect::Status::Unknown);
  EXPECT_EQ(r->Manual, std::vector<std::string>{"m"});
}

}  // namespace
}  // namespace velkaro::history
