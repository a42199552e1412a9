// A stored inspection keeps the signature its JSON was made with: the history gives back the
// signed document byte for byte, which verifies; a row stored without one, or given another
// report's signed JSON, keeps none.
#include <gtest/gtest.h>

#include "attest/verify.h"
#include "history/record_of.h"
#include "inspect/analysis/analyze.h"
#include "phone_fixture.h"
#include "signing_fixture.h"

namespace velkaro::attest {
namespace {

using testing::signedOrEmpty;
using testing::TempFolder;

TEST(StoredSignature, TheStoredRowGivesBackTheSignedJSONByteForByte) {
  TempFolder folder;
  const Station station = *openStation(folder.path());
  const inspect::RawData raw = inspect::testing::basePhone();
  const inspect::Report report = inspect::Analyze(raw, inspect::testing::analysisTime(), "en");
  const std::string signedJSON = signedOrEmpty(report, Form::JSON, false, station);

  auto row = history::recordOf(raw, report, signedJSON);
  ASSERT_TRUE(row) << row.error().text();
  const auto back = history::signedJSON(row->report);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, signedJSON);
  const Verification v = verifyDocument(*back);
  EXPECT_EQ(v.finding, Finding::Authentic);
  EXPECT_EQ(v.fingerprint, station.fingerprint);
  // The printed JSON, which -verify looks a report up by, is the same with or without it.
  auto unsignedRow = history::recordOf(raw, report);
  ASSERT_TRUE(unsignedRow);
  EXPECT_EQ(history::printedJSON(row->report), history::printedJSON(unsignedRow->report));

  const inspect::Report other =
      inspect::Analyze(raw, inspect::testing::analysisTime() + std::chrono::minutes(1), "en");
  struct Case {
    const char* name;
    std::string given;
  } cases[] = {
      {"no signature", ""},
      {"another report's signed JSON", signedOrEmpty(other, Form::JSON, false, station)},
      {"the signed text report", signedOrEmpty(report, Form::Text, false, station)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto kept = history::recordOf(raw, report, c.given);
    ASSERT_TRUE(kept);
    EXPECT_FALSE(history::signedJSON(kept->report).has_value());
    EXPECT_EQ(history::printedJSON(kept->report), history::printedJSON(unsignedRow->report));
  }
}

}  // namespace
}  // namespace velkaro::attest
