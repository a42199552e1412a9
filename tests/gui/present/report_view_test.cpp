#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "../fixtures/check_builder.h"
#include "gui/present/report/checks_table.h"
#include "gui/present/report/report_banner.h"
#include "gui/present/report/report_facts.h"
#include "gui/present/report/verdict_card.h"

namespace velkaro::gui::present {
namespace {

using inspect::Check;
using inspect::IdKind;
using inspect::markId;
using inspect::Report;
using inspect::Status;

using test_support::check;

Report reportOf(std::vector<Check> checks) {
  Report r;
  r.Lang = "en";
  r.Checks = std::move(checks);
  return r;
}

// Categories interleaved; two failures and three warnings.
Report mixedReport() {
  return reportOf({
      check("Parts", "Camera", "Not genuine", Status::Fail),
      check("Basics", "Activation", "Activated", Status::Pass),
      check("Parts", "Display", "", Status::Warn),
      check("Parts", "Battery", "79%", Status::Warn),
      check("Basics", "Jailbreak", "", Status::Fail),
      check("Security", "Profiles", "1", Status::Warn),
  });
}

std::vector<std::string> chipTexts(const Report& r) {
  std::vector<std::string> out;
  for (const StatusChip& c : statusChips(r)) out.push_back(c.text);
  return out;
}

TEST(StatusChips, PassAlwaysOthersOnlyWhenCounted) {
  struct Case {
    const char* name;
    std::vector<Status> statuses;
    std::vector<std::string> want;
  } cases[] = {
      {"all pass", {Status::Pass, Status::Pass}, {"Pass 2"}},
      {"no passing check", {Status::Fail, Status::Unknown}, {"Pass 0", "Fail 1", "Unknown 1"}},
      {"no checks", {}, {"Pass 0"}},
      {"fixed order",
       {Status::Unknown, Status::Fail, Status::Warn, Status::Info, Status::Pass, Status::Warn},
       {"Pass 1", "Info 1", "Warning 2", "Fail 1", "Unknown 1"}},
      {"an odd value counts as unknown", {static_cast<Status>(9)}, {"Pass 0", "Unknown 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Check> checks;
    for (Status s : c.statuses) checks.push_back(check("Basics", "x", "", s));
    EXPECT_EQ(chipTexts(reportOf(checks)), c.want);
  }
  const auto chips = statusChips(reportOf({check("Basics", "x", "", Status::Info)}));
  EXPECT_EQ(chips[1].paint, Paint::fixed(kInfoBlue));
  EXPECT_EQ(chips[0].paint, Paint::of(ThemeRole::Success));
}

TEST(ReportBanner, VerdictOrFirstThreeIssues) {
  const ReportBanner clean = reportBanner(reportOf({check("Basics", "x", "1", Status::Pass)}));
  EXPECT_EQ(clean.verdictText, "No problems found");
  EXPECT_TRUE(clean.issues.empty());
  EXPECT_EQ(clean.icon, "check");
  EXPECT_EQ(clean.fill, Paint::of(ThemeRole::Success, 0.12));
  EXPECT_EQ(clean.border, Paint::of(ThemeRole::Success, 0.3));
  EXPECT_EQ(clean.time, "");  // the zero time

  const Report five = mixedReport();
  const ReportBanner b = reportBanner(five);
  EXPECT_EQ(b.verdictText, "");
  ASSERT_EQ(b.issues.size(), 3u);
  EXPECT_EQ(b.issues[0], (BannerIssue{"Camera Not genuine", Paint::of(ThemeRole::Danger)}));
  EXPECT_EQ(b.issues[1], (BannerIssue{"Jailbreak", Paint::of(ThemeRole::Danger)}));
  EXPECT_EQ(b.issues[2], (BannerIssue{"Profiles 1", Paint::of(ThemeRole::Warning)}));
  EXPECT_EQ(b.total, "5 in all");
  EXPECT_EQ(b.paint, Paint::of(ThemeRole::Danger));

  Report three = five;
  three.Checks.resize(4);
  EXPECT_EQ(reportBanner(three).issues.size(), 3u);
  EXPECT_EQ(reportBanner(three).total, "");
}

TEST(ReportBanner, TimeInLocalTime) {
  const char* old = std::getenv("TZ");
  const std::string saved = old ? old : "";
  setenv("TZ", "CET-1", 1);
  tzset();
  Report r = reportOf({});
  r.Time = std::chrono::sys_days{std::chrono::year{2024} / 3 / 17} + std::chrono::hours{13} +
           std::chrono::minutes{5} + std::chrono::seconds{9};
  EXPECT_EQ(reportBanner(r).time, "2024-03-17 14:05:09");
  if (old)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

TEST(ReportFacts, NineRowsInOrderMaskedWithPlaceholders) {
  Report r = reportOf({
      check("Basics", "Activation Lock", "Off", Status::Pass),
      check("Basics", "Activation", "Activated", Status::Pass),
      check("Basics", "Activation Lock", "On", Status::Fail),  // only the first counts
      check("Battery", "Battery health", markId(IdKind::PartSerial, "F2LXK0ABJC6K") + " 91%",
            Status::Pass),
  });
  r.Summary.ProductType = "iPhone12,1";
  r.Summary.Serial = "F2LXK0ABJC6K";
  r.Summary.Region = "";
  const auto rows = reportFacts(r, inspect::masker(true));
  const Paint muted = Paint::of(ThemeRole::MutedText);
  const std::vector<Row> want{
      {"Model identifier", "iPhone12,1"}, {"iOS version", "--", muted},
      {"Serial number", "F2L***C6K"},     {"Sales region", "--", muted},
      {"Activation", "Activated"},        {"Activation Lock", "Off"},
      {"Jailbreak", "--", muted},         {"Battery health", "F2L***C6K 91%"},
      {"Charge cycles", "--", muted},
  };
  EXPECT_EQ(rows, want);
}

TEST(ChecksTable, GroupsByFirstAppearanceAndRestartsShading) {
  const Report r = mixedReport();
  const auto groups = checksTable(r, inspect::masker(false));
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].key, "cat/Parts");
  EXPECT_EQ(groups[1].category, "Basics");
  EXPECT_EQ(groups[2].key, "cat/Security");
  ASSERT_EQ(groups[2].lines.size(), 1u);
  EXPECT_TRUE(groups[2].lines[0].shaded);
  std::vector<std::pair<std::string, bool>> parts, basics;
  for (const auto& l : groups[0].lines) parts.emplace_back(l.key, l.shaded);
  for (const auto& l : groups[1].lines) basics.emplace_back(l.key, l.shaded);
  EXPECT_EQ(parts, (std::vector<std::pair<std::string, bool>>{
                       {"Parts/Camera", true}, {"Parts/Display", false}, {"Parts/Battery", true}}));
  EXPECT_EQ(basics, (std::vector<std::pair<std::string, bool>>{{"Basics/Activation", true},
                                                               {"Basics/Jailbreak", false}}));
}

TEST(ChecksTable, CellsDetailsAndTooltips) {
  const inspect::Mask mask = inspect::masker(true);
  const std::string battery = markId(IdKind::PartSerial, "C7H12345ABC");
  const std::string serial = markId(IdKind::Serial, "F2LXK0ABJC6K");
  Check readings =
      check("Parts", "Battery", "", Status::Warn, "Serial " + battery + " was replaced");
  readings.Factory = {battery, "2020-01-06", true};
  readings.Read = {"", "", false};
  readings.Short = "Batt.";
  Check valueOnly = check("Basics", "Serial number", serial, Status::Pass, serial + " matches");
  Check nothing = check("Basics", "Jailbreak", "", Status::Unknown);
  Check passNoDetail = check("Basics", "Activation", "Activated", Status::Pass);

  struct Case {
    const char* name;
    Check c;
    Cell factory, read;
    std::string detail, tooltip, nameShown;
  } cases[] = {
      {"readings",
       readings,
       {"C7***BC", "2020-01-06", false},
       {"--", "", true},
       "Serial C7***BC was replaced",
       "",
       "Batt."},
      {"value only, passing",
       valueOnly,
       {},
       {"F2L***C6K", "", false},
       "",
       "F2L***C6K matches",
       "Serial number"},
      {"not read", nothing, {}, {"Not read", "", true}, "", "", "Jailbreak"},
      {"passing without detail", passNoDetail, {}, {"Activated", "", false}, "", "", "Activation"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CheckLine line = checkLine("en", false, mask, c.c);
    EXPECT_EQ(line.factory, c.factory);
    EXPECT_EQ(line.read, c.read);
    EXPECT_EQ(line.detail, c.detail);
    EXPECT_EQ(line.tooltip, c.tooltip);
    EXPECT_EQ(line.name, c.nameShown);
  }
  const CheckLine warn = checkLine("de", true, mask, readings);
  EXPECT_EQ(warn.statusLabel, inspect::Label(Status::Warn, "de"));
  EXPECT_EQ(warn.statusIcon, "warning");
  EXPECT_EQ(warn.statusPaint, Paint::of(ThemeRole::Warning));
}

TEST(ChecksTable, HeaderWidths) {
  const auto header = checksHeader("en");
  EXPECT_EQ(header, (std::vector<ColumnTitle>{
                        {"Check", 140}, {"Factory value", 0}, {"Read value", 0}, {"Result", 84}}));
}

}  // namespace
}  // namespace velkaro::gui::present
