// A stored inspection's report models: what the window shows of an earlier inspection in any
// language must be the report the analysis made in that language, to the last factory value.
#include "history/stored_views.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "history/record_of.h"
#include "history/stored_json.h"
#include "inspect/analysis/analyze.h"
#include "inspect/phone_fixture.h"
#include "inspect/report/report_json.h"

namespace velkaro::history {
namespace {

using inspect::testing::analysisTime;
using inspect::testing::basePhone;

// Every member the page, Copy and Export read, the report JSON's and those it leaves out.
void expectSame(const inspect::Report& got, const inspect::Report& want) {
  EXPECT_EQ(inspect::JSON(got).value(), inspect::JSON(want).value());
  ASSERT_EQ(got.Checks.size(), want.Checks.size());
  for (std::size_t i = 0; i < want.Checks.size(); ++i) {
    SCOPED_TRACE(want.Checks[i].Title);
    EXPECT_EQ(got.Checks[i].Factory, want.Checks[i].Factory);
    EXPECT_EQ(got.Checks[i].Read, want.Checks[i].Read);
    EXPECT_EQ(got.Checks[i].Short, want.Checks[i].Short);
  }
  ASSERT_EQ(got.Battery.has_value(), want.Battery.has_value());
  if (want.Battery) {
    EXPECT_EQ(got.Battery->Made, want.Battery->Made) << "to the tick, not the second";
    EXPECT_EQ(got.Battery->LogDate, want.Battery->LogDate);
  }
}

TEST(StoredViews, AStoredInspectionReadsBackInEachLanguageAsTheAnalysisMadeIt) {
  const inspect::RawData raw = basePhone();
  inspect::Report live = inspect::Analyze(raw, analysisTime(), "de");
  // Text is kept verbatim: identifier marks, terminal escapes, markup, invalid-looking bytes.
  live.Summary.DeviceName = "Emil\x1b[31m <b>&";
  live.Checks.front().Value =
      "\xee\x80\x80"
      "sC39Y5XABCDEF\xee\x80\x81 (Werk)";
  if (live.Battery) live.Battery->Made = analysisTime() + std::chrono::nanoseconds(123456789);
  auto record = recordOf(raw, live);
  ASSERT_TRUE(record) << record.error().text();
  auto doc = stored::parse(record->report);
  ASSERT_TRUE(doc);
  EXPECT_EQ(stored::str(*doc, "Lang"), "de") << "the printed JSON comes first, as it was";
  EXPECT_EQ(printedJSON(record->report), inspect::JSON(live).value())
      << "the printed JSON is kept byte for byte: its signature's digest is over those bytes";
  EXPECT_EQ(printedJSON(inspect::JSON(live).value()), inspect::JSON(live).value());

  for (std::string_view lang : kStoredLanguages) {
    SCOPED_TRACE(lang);
    auto view = storedView(*doc, lang, live.Time);
    ASSERT_TRUE(view);
    expectSame(*view, lang == "de" ? live : inspect::Analyze(raw, analysisTime(), lang));
    EXPECT_TRUE(std::ranges::any_of(view->Checks, [](const inspect::Check& c) {
      return !c.Factory.Value.empty() && !c.Read.Value.empty();
    })) << "the factory comparison's values are kept";
  }
}

TEST(StoredViews, ARowWithoutModelsOrWithDamagedOnesGivesNoneOrEmptyMembers) {
  const inspect::Report live = inspect::Analyze(basePhone(), analysisTime(), "en");
  auto old = stored::parse(inspect::JSON(live).value());
  ASSERT_TRUE(old);
  EXPECT_FALSE(storedView(*old, "en", live.Time)) << "an older row: the window reads its JSON";

  auto damaged = stored::parse(
      R"({"Views": {"en": {"Checks": [7, {"Title": 3}], "Raw": [{"Source": "s", "ItemsOf": 99}, {"ItemsOf": -1}, 3],
    "Summary": "x", "Battery": [], "Apps": [[1, 2]]}, "de": 5}})");
  ASSERT_TRUE(damaged);
  auto view = storedView(*damaged, "en", live.Time);
  ASSERT_TRUE(view);
  EXPECT_EQ(view->Checks.size(), 2u);
  ASSERT_EQ(view->Raw.size(), 3u);
  EXPECT_TRUE(view->Raw[0].Items.empty()) << "a reference outside the appendix names nothing";
  EXPECT_EQ(view->Raw[0].Source, "s");
  EXPECT_FALSE(view->Battery);
  EXPECT_FALSE(storedView(*damaged, "de", live.Time));
}

}  // namespace
}  // namespace velkaro::history
