// The facts a stored inspection keeps: one phone inspected in each language gives the same facts
// and no change between any two of its inspections, while a real change is still found and
// worded in the reader's language.
#include "history/stored_facts.h"

#include <gtest/gtest.h>

#include <functional>

#include "history/changes_text.h"
#include "history/listed_inspection.h"
#include "history/record_of.h"
#include "history/stored_views.h"
#include "inspect/analysis/analyze.h"
#include "inspect/phone_fixture.h"
#include "inspect/report/mask.h"
#include "inspect/report/report_json.h"

namespace velkaro::history {
namespace {

using inspect::testing::analysisTime;
using inspect::testing::basePhone;

std::string storedIn(const inspect::RawData& raw, std::string_view lang) {
  auto record = recordOf(raw, inspect::Analyze(raw, analysisTime(), lang));
  EXPECT_TRUE(record) << record.error().text();
  return record ? record->report : std::string();
}

std::string both(const CheckState& c) {
  return std::to_string(c.present) + "/" + std::string(inspect::String(c.status)) + "/" + c.key;
}

std::string pairs(const std::vector<std::pair<std::string, std::string>>& list) {
  std::string out;
  for (const auto& [k, v] : list) out += k + "=" + v + ";";
  return out;
}

TEST(StoredFacts, EachFactIsTheSameWhateverLanguageThePhoneWasInspectedIn) {
  inspect::RawData raw = basePhone();
  // A profile and a management server, so that those facts are not all empty.
  raw.MC->Profiles.push_back({.Identifier = "com.example.mdm",
                              .DisplayName = "Fleet",
                              .Organization = "Shop",
                              .IsMDM = true,
                              .RemovalDisallowed = false});
  struct Fact {
    const char* name;
    std::function<std::string(const Facts&)> of;
  };
  const Fact facts[] = {
      {"serial", [](const Facts& f) { return f.serial; }},
      {"udid", [](const Facts& f) { return f.udid; }},
      {"imei", [](const Facts& f) { return f.imei + "/" + f.imei2; }},
      {"addresses",
       [](const Facts& f) { return f.wifiAddress + f.bluetoothAddress + f.cellularAddress; }},
      {"logic board", [](const Facts& f) { return f.logicBoard; }},
      {"ios", [](const Facts& f) { return f.ios; }},
      {"storage", [](const Facts& f) { return f.storage; }},
      {"parts", [](const Facts& f) { return pairs(f.parts); }},
      {"battery serial", [](const Facts& f) { return f.battery ? f.battery->serial : "-"; }},
      {"battery maker", [](const Facts& f) { return f.battery ? f.battery->makerKey : "-"; }},
      {"battery figures",
       [](const Facts& f) {
         return f.battery
                    ? std::to_string(f.battery->health) + "/" + std::to_string(f.battery->cycles) +
                          "/" + std::to_string(f.battery->hasCycles)
                    : "-";
       }},
      {"activation lock", [](const Facts& f) { return both(f.activationLock); }},
      {"icloud backup", [](const Facts& f) { return f.icloudBackup; }},
      {"supervision", [](const Facts& f) { return both(f.supervision); }},
      {"management", [](const Facts& f) { return both(f.management); }},
      {"jailbreak", [](const Facts& f) { return both(f.jailbreak); }},
      {"profiles", [](const Facts& f) { return pairs(f.profiles); }},
      {"verdict",
       [](const Facts& f) { return std::string(inspect::String(f.verdict)) + "/" + f.verdictKey; }},
  };
  std::vector<Facts> read;
  for (std::string_view lang : kStoredLanguages) {
    auto f = storedFacts(storedIn(raw, lang), "en");
    ASSERT_TRUE(f) << f.error().text();
    EXPECT_TRUE(f->neutral);
    read.push_back(std::move(*f));
  }
  for (const Fact& fact : facts) {
    SCOPED_TRACE(fact.name);
    EXPECT_EQ(fact.of(read[1]), fact.of(read[0])) << "de";
    EXPECT_EQ(fact.of(read[2]), fact.of(read[0])) << "zh-Hans";
  }
  EXPECT_FALSE(read[0].parts.empty());
  ASSERT_TRUE(read[0].battery);
  EXPECT_EQ(read[0].battery->makerKey, "DESAY");

  // The words a reader sees follow the reader: the Chinese maker for a Chinese reader.
  auto zh = storedFacts(storedIn(raw, "de"), "zh-Hans");
  ASSERT_TRUE(zh && zh->battery);
  EXPECT_EQ(zh->battery->maker, "惠州德赛");
  // What the report JSON alone gives differs by language: the fault the kept facts avoid.
  auto printedZh = factsOf(inspect::JSON(inspect::Analyze(raw, analysisTime(), "zh-Hans")).value());
  ASSERT_TRUE(printedZh && printedZh->battery);
  EXPECT_NE(printedZh->battery->maker, read[0].battery->makerKey);
}

TEST(StoredFacts, NoLanguageRoundTripReadsAsAChangeButAReplacedBatteryDoes) {
  const inspect::RawData raw = basePhone();
  const std::string langs[] = {"en", "zh-Hans", "de"};
  // Inspected in English, then Chinese, then German, each compared with the one before, read in
  // each language; and an older row that holds only its printed JSON.
  for (std::size_t i = 1; i < 3; ++i)
    for (const std::string& reader : langs) {
      SCOPED_TRACE(langs[i - 1] + " then " + langs[i] + ", read in " + reader);
      auto changes = compareStored(storedIn(raw, langs[i - 1]), storedIn(raw, langs[i]), reader);
      ASSERT_TRUE(changes) << changes.error().text();
      EXPECT_TRUE(changes->empty()) << changeText(changes->front(), "en");
    }
  const std::string oldRow = inspect::JSON(inspect::Analyze(raw, analysisTime(), "en")).value();
  for (const std::string& lang : langs) {
    SCOPED_TRACE("an older English row, then " + lang);
    auto changes = compareStored(oldRow, storedIn(raw, lang), "de");
    ASSERT_TRUE(changes) << changes.error().text();
    EXPECT_TRUE(changes->empty()) << changeText(changes->front(), "en");
  }

  inspect::RawData replaced = raw;
  (*replaced.BatteryReg)["Serial"] = std::string("F5D6071M2HZQ1W7AD");
  auto changes = compareStored(storedIn(raw, "en"), storedIn(replaced, "zh-Hans"), "de");
  ASSERT_TRUE(changes) << changes.error().text();
  std::vector<std::string> lines;
  for (const Change& c : *changes) lines.push_back(changeText(c, "de"));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(changes->front().what, What::BatterySerial) << lines.front();
  EXPECT_EQ(changes->front().after, "F5D6071M2HZQ1W7AD");
}

TEST(StoredFacts, TheFirstIssueIsKeptInEachLanguageAndListedWithoutTheDocument) {
  // A demo unit, so that the phone has an issue to list; recorded in German.
  inspect::RawData raw = basePhone();
  raw.Root["ModelNumber"] = "3A123";
  auto record = recordOf(raw, inspect::Analyze(raw, analysisTime(), "de"));
  ASSERT_TRUE(record) << record.error().text();
  // The column's wording: the first issue's title and value, identifiers unmarked.
  std::map<std::string, std::string, std::less<>> words;
  for (std::string_view lang : kStoredLanguages) {
    const auto issues = inspect::Analyze(raw, analysisTime(), lang).Issues();
    ASSERT_FALSE(issues.empty());
    words.emplace(lang, inspect::plain(issues.front().Title + " " + issues.front().Value));
  }
  ASSERT_NE(words["en"], words["zh-Hans"]);
  EXPECT_EQ(record->firstIssue, words["de"]);
  for (std::string_view lang : kStoredLanguages) {
    auto f = storedFacts(record->report, lang);
    ASSERT_TRUE(f) << f.error().text();
    EXPECT_EQ(f->firstIssue, words.find(lang)->second) << lang;
  }

  const Listed l = listed(*record);
  EXPECT_TRUE(l.row.report.empty());
  EXPECT_EQ(l.row.firstIssue, record->firstIssue);
  EXPECT_EQ(l.firstIssue, words);
  // A row from before, and one whose document was changed into something that is no JSON or
  // holds no words, keep only their column.
  for (const std::string& doc :
       {inspect::JSON(inspect::Analyze(raw, analysisTime(), "en")).value(), std::string("{\"Facts"),
        std::string(R"({"Facts":{"Verdict":{"FirstIssue":{"en":7,"zh-Hans":null}}}})")}) {
    Inspection old = *record;
    old.report = doc;
    const Listed bare = listed(old);
    EXPECT_TRUE(bare.firstIssue.empty()) << doc.substr(0, 40);
    EXPECT_EQ(bare.row.firstIssue, record->firstIssue);
  }
}

TEST(StoredFacts, ACutShortRecordIsNeverStored) {
  inspect::RawData raw = basePhone();
  raw.CutShort = Error("the phone went away");
  EXPECT_FALSE(recordOf(raw, inspect::Analyze(raw, analysisTime(), "en")));
}

}  // namespace
}  // namespace velkaro::history
