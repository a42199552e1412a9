/*
 * Checks the lookups on a parsed table: colour names by product type and code, battery makers by
 * serial number, and the choice between Chinese and English text. The table comes from one small
 * JSON fixture, parsed once and shared, which is possible because the lookups do not change it.
 * Throughout, nullopt means that the code or maker is unknown, while an empty string means that it
 * is known but has no name.
 */
#include "devtable/table.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "devtable/parse.h"

namespace velkaro::devtable {
namespace {

// Parsed on the first call and kept for the whole run. The rows are chosen for their gaps: front
// code "1" occurs twice with different names, back code "8" has empty names, and front code "5"
// has only a Chinese one.
const Table& fixture() {
  static const Table table = *Parse(R"({
    "Images": [{"SupportTypes": [{"ProductType": "iPhone14,6"}], "imgs": [
      {"BackColor": "1", "BackColorText": "午夜色", "BackColorText_en": "Midnight", "FrontColor": "1",
       "FrontColorText": "黑色", "FrontColorText_en": "Black"},
      {"BackColor": "2", "BackColorText": "星光色", "BackColorText_en": "Starlight", "FrontColor": "1",
       "FrontColorText": "", "FrontColorText_en": "Ignored: the first front match wins"},
      {"BackColor": "7", "FrontColor": "5", "FrontColorText": "只有中文"},
      {"BackColor": "8", "BackColorText": "", "BackColorText_en": ""}]}],
    "batfacotry": [{"Cn": "惠州德赛", "En": "DESAY", "Prefix": "F5"},
                   {"Cn": "三星", "En": "", "Prefix": "SB"}]})");
  return table;
}

// A pointer to the member function lets one list of cases drive both the back and the front
// lookup, which take the same arguments.
TEST(Table, ColourLookups) {
  using Lookup = std::optional<std::string> (Table::*)(std::string_view, std::string_view,
                                                       std::string_view) const;
  struct Case {
    const char* name;
    Lookup lookup;
    const char* productType;
    const char* code;
    const char* lang;
    std::optional<std::string> want;
  };
  // In the front-code "2" row the code exists only as a back colour, so a lookup that mixed the
  // two sides would wrongly find it. The front-code "1" row must give the name from the first
  // match, though the second also has an English text. With front code "5" English is wanted but
  // missing, so the Chinese name is returned.
  const Case cases[] = {
      {"back in English for German", &Table::BackColor, "iPhone14,6", "2", "de", "Starlight"},
      {"back in Chinese", &Table::BackColor, "iPhone14,6", "2", "zh-Hans", "星光色"},
      {"unknown back code", &Table::BackColor, "iPhone14,6", "3", "de", std::nullopt},
      {"empty back code", &Table::BackColor, "iPhone14,6", "", "de", std::nullopt},
      {"unknown product type", &Table::BackColor, "iPhone99,1", "1", "en", std::nullopt},
      {"known code with no names", &Table::BackColor, "iPhone14,6", "8", "en", ""},
      {"front codes match the front only", &Table::FrontColor, "iPhone14,6", "2", "en",
       std::nullopt},
      {"first front match wins", &Table::FrontColor, "iPhone14,6", "1", "en", "Black"},
      {"front with only Chinese, English wanted", &Table::FrontColor, "iPhone14,6", "5", "en",
       "只有中文"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ((fixture().*c.lookup)(c.productType, c.code, c.lang), c.want);
  }
}

TEST(Table, BatteryMakerByPrefix) {
  struct Case {
    const char* serial;
    const char* lang;
    std::optional<std::string> want;
  };
  // The first two characters are the prefix, matched without regard to case, so "f5abc" finds F5.
  // "F" is too short to hold a prefix and gives nullopt, as does an empty serial. SB has no
  // English name, so its Chinese one is used.
  const Case cases[] = {
      {"f5abc", "zh-Hans", "惠州德赛"}, {"F5ABC", "en", "DESAY"},  {"SB123", "en", "三星"},
      {"Z9abc", "en", std::nullopt},    {"F", "en", std::nullopt}, {"", "en", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.serial);
    EXPECT_EQ(fixture().BatteryMaker(c.serial, c.lang), c.want);
  }
}

// An unknown product type still gives a Model, with empty fields, so callers can read from it
// without checking first. The other two lookups answer nullopt.
TEST(Table, EmptyTableKnowsNothing) {
  const Table empty;
  EXPECT_EQ(empty.BackColor("iPhone14,6", "1", "en"), std::nullopt);
  EXPECT_EQ(empty.BatteryMaker("F5abc", "en"), std::nullopt);
  EXPECT_EQ(empty.Model("iPhone14,6").Chip.En, "");
}

TEST(Text, LanguageRule) {
  struct Case {
    Text text;
    const char* lang;
    const char* want;
  };
  // Both "zh" and "zh-Hans" choose the Chinese text, and the other languages tried choose English.
  // If the chosen text is empty the other one stands in, so the result is empty only when both
  // are.
  const Case cases[] = {
      {{"中文", "English"}, "zh-Hans", "中文"},
      {{"中文", "English"}, "zh", "中文"},
      {{"中文", "English"}, "en", "English"},
      {{"中文", "English"}, "de", "English"},
      {{"", "English"}, "zh-Hans", "English"},
      {{"中文", ""}, "en", "中文"},
      {{"", ""}, "zh-Hans", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    EXPECT_EQ(c.text.In(c.lang), c.want);
  }
}

}  // namespace
}  // namespace velkaro::devtable
