/*
 * Checks the plain-text rendering of a finished inspection report. A shared builder fills one
 * Report with hand-picked values, and the tests pass it to Text: once against the complete English
 * output, once for fragments of the Chinese one, and once per table row after a small change. The
 * builder also sets the process time zone, so the printed clock time does not depend on the
 * machine. Blank lines and indents are part of what is compared.
 */
#include "inspect/report/report_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>

#include "phone_fixture.h"

namespace velkaro::inspect {
namespace {

// The values make ordering, counting and fallbacks visible in the output: categories repeat out of
// order, two checks have no value, and one status lies outside the named ones.
Report sample(std::string lang) {
  // The last argument makes setenv replace a zone that is already set, and tzset makes the C
  // library take it up. Without them 14:05:09 could print as another hour.
  setenv("TZ", "UTC", 1);
  tzset();
  Report r;
  r.Lang = std::move(lang);
  r.Time = testing::day(2024, 3, 17) + std::chrono::hours(14) + std::chrono::minutes(5) +
           std::chrono::seconds(9);
  r.Summary = {.Marketing = "iPhone 13",
               .Capacity = "128 GB",
               .IOS = "17.4 (21E219)",
               .ModelNumber = "MLPF3CH/A",
               .Serial = "ABCDEFGHIJKL"};
  // Basics and Battery both come back after other categories, so the expected text opens a heading
  // again whenever the category changes instead of gathering the rows. Status(9) must count and
  // print as Unknown.
  r.Checks = {
      {.Category = "Basics",
       .Title = "Model",
       .Value = "iPhone 13 (iPhone14,5)",
       .Status = Status::Pass},
      {.Category = "Identifiers",
       .Title = "Serial number",
       .Value = "ABCDEFGHIJKL",
       .Status = Status::Pass},
      {.Category = "Basics",
       .Title = "Storage",
       .Status = Status::Unknown,
       .Detail = "TotalDiskCapacity was not read"},
      {.Category = "Battery", .Title = "Battery health", .Value = "78%", .Status = Status::Warn},
      {.Category = "Parts",
       .Title = "Rear camera",
       .Value = "Inconsistent",
       .Status = Status::Fail},
      {.Category = "Battery", .Title = "Battery state", .Status = Status(9)},
  };
  Battery& b = r.Battery.emplace();
  b.Present = true;
  // 2540 of 3240 is about 78%, which agrees with the Battery health check above, but that check's
  // text is a literal and is not worked out from these figures.
  b.DesignCapacity = 3240;
  b.MaxCapacity = 2540;
  b.CurrentPercent = 81;
  b.VoltageMV = 4123;
  b.Serial = "F5D8451ABCDE";
  b.Maker = "Sunwoda";
  b.HasDesign = b.HasMax = b.HasCurrentLevel = true;
  b.ResistanceMetric = 12345;
  // The second title is also a check category, so the output holds two separate [Parts] blocks. A
  // section's note prints ahead of its fields.
  r.Sections = {Section{.Title = "Hardware", .Fields = {{"Model", "iPhone 13"}}},
                Section{.Title = "Parts",
                        .Note = "As the parts report them",
                        .Fields = {{"Battery", "F5D8451ABCDE"}}}};
  r.Manual = {"Exterior: frame, screws"};
  r.Errors = {"Reading the apps failed: timed out"};
  return r;
}

// Comparing the entire string pins order as well as wording. Two Pass rows, one Warn, one Fail and
// two Unknown give the counts in the verdict line. Main issues puts the Fail before the Warn,
// although the Warn comes first in Checks. An empty value prints as a dash, and a detail gets its
// own indented line.
TEST(ReportText, WholeLayoutInEnglish) {
  EXPECT_EQ(Text(sample("en")),
            "iPhone Inspection Report · Velkaro\n"
            "Inspected: 2024-03-17 14:05:09\n"
            "\n"
            "iPhone 13  128 GB  MLPF3CH/A\n"
            "Serial number: ABCDEFGHIJKL   iOS 17.4 (21E219)\n"
            "Verdict: Problems found, check carefully (Pass 2 · Info 0 · Warning 1 · Fail 1 · "
            "Unknown 2)\n"
            "Main issues: Rear camera Inconsistent · Battery health 78%\n"
            "\n"
            "[Basics]\n"
            "  [Pass] Model: iPhone 13 (iPhone14,5)\n"
            "\n"
            "[Identifiers]\n"
            "  [Pass] Serial number: ABCDEFGHIJKL\n"
            "\n"
            "[Basics]\n"
            "  [Unknown] Storage: —\n"
            "         TotalDiskCapacity was not read\n"
            "\n"
            "[Battery]\n"
            "  [Warning] Battery health: 78%\n"
            "\n"
            "[Parts]\n"
            "  [Fail] Rear camera: Inconsistent\n"
            "\n"
            "[Battery]\n"
            "  [Unknown] Battery state: —\n"
            "\n"
            "[Battery details]\n"
            "  Design capacity: 3240 mAh\n"
            "  Full charge capacity: 2540 mAh\n"
            "  Charge level: 81%\n"
            "  Resistance metric: 12345 (BatteryHealthMetric; higher means more resistance)\n"
            "  Voltage: 4123 mV\n"
            "  Battery serial number: F5D8451ABCDE\n"
            "  Battery maker: Sunwoda\n"
            "\n"
            "[Hardware]\n"
            "  Model: iPhone 13\n"
            "\n"
            "[Parts]\n"
            "  Note: As the parts report them\n"
            "  Battery: F5D8451ABCDE\n"
            "\n"
            "[Check by hand]\n"
            "  · Exterior: frame, screws\n"
            "\n"
            "[Could not be read]\n"
            "  · Reading the apps failed: timed out\n");
}

// Categories and titles stored in the report stay as given, while the renderer's own headings,
// labels and colons follow the language.
TEST(ReportText, ChineseKeepsSquareBracketsOnlyAroundStatuses) {
  const std::string text = Text(sample("zh-Hans"));
  EXPECT_NE(text.find("\n【Basics】\n  [正常] Model：iPhone 13 (iPhone14,5)\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("\n【电池详情】\n"), std::string::npos);
  EXPECT_NE(text.find("  设计容量：3240 mAh\n"), std::string::npos);
  EXPECT_NE(text.find("序列号：ABCDEFGHIJKL   iOS 17.4 (21E219)\n"), std::string::npos);
}

// Fragments with line breaks also prove what stands next to what. With an empty summary, the time
// is followed by a separating blank line, then the empty device line, then a serial line with
// nothing after its labels.
TEST(ReportText, OptionalParts) {
  struct Case {
    const char* name;
    std::function<void(Report&)> change;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  const Case cases[] = {
      {"a quiet report has no optional parts",
       [](Report& r) {
         // A lone Pass leaves nothing to list as an issue, so the Main issues line has to vanish
         // as a whole.
         r.Checks = {
             {.Category = "Basics", .Title = "Model", .Value = "x", .Status = Status::Pass}};
         r.Battery.reset();
         r.Manual.clear();
         r.Errors.clear();
       },
       {"(Pass 1 · Info 0 · Warning 0 · Fail 0 · Unknown 0)\n"},
       {"Main issues", "[Battery details]", "[Check by hand]", "[Could not be read]"}},
      {"a battery that is not present has no details",
       [](Report& r) { r.Battery->Present = false; },
       {},
       {"[Battery details]"}},
      {"serial without maker",
       [](Report& r) { r.Battery->Maker.clear(); },
       {"  Battery serial number: F5D8451ABCDE\n"},
       {"Battery maker"}},
      {"no maker line without a serial",
       [](Report& r) { r.Battery->Serial.clear(); },
       {},
       {"Battery serial number", "Battery maker"}},
      {"figures the battery lacks are left out",
       [](Report& r) {
         // The stored 3240 and 81 stay in place, so the flags alone must hide those two lines.
         // Resistance and voltage are hidden by being zero.
         r.Battery->HasDesign = false;
         r.Battery->HasCurrentLevel = false;
         r.Battery->ResistanceMetric = 0;
         r.Battery->VoltageMV = 0;
       },
       {"[Battery details]\n  Full charge capacity: 2540 mAh\n  Battery serial number"},
       {"Design capacity", "Charge level", "Resistance metric", "Voltage"}},
      {"empty device line",
       [](Report& r) { r.Summary = {}; },
       {"14:05:09\n\n\nSerial number:    iOS \n"},
       {}},
      {"a check without category gets no heading",
       [](Report& r) { r.Checks = {{.Title = "Loose", .Value = "1", .Status = Status::Info}}; },
       {")\n  [Info] Loose: 1\n"},
       {"[]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh sample per row keeps one row's change from reaching the next.
    Report r = sample("en");
    c.change(r);
    const std::string text = Text(r);
    for (const std::string& want : c.present)
      EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
    for (const std::string& unwanted : c.absent)
      EXPECT_EQ(text.find(unwanted), std::string::npos) << unwanted << "\n" << text;
  }
}

}  // namespace
}  // namespace velkaro::inspect
