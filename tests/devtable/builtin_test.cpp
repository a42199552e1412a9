/*
 * Pins the contents of the built-in device table, so that an edit to its data shows up as a failed
 * comparison. Two helpers flatten a product type's colours and model facts into strings joined by
 * "|", which lets one comparison cover every field and name the one that differs. Most tests read
 * Builtin() directly. The last one replaces the process-wide table behind Current() and does not
 * put it back, so a test that expects the default there has to run before it.
 */
#include "devtable/builtin.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "devtable/current.h"
#include "devtable/parse.h"

namespace velkaro::devtable {
namespace {

// Rows keep the table's order, so comparing the result checks order and number as well as text.
// at() throws for a product type without colours, which fails the test instead of giving an empty
// list.
std::vector<std::string> rows(const Table& t, const std::string& productType) {
  std::vector<std::string> out;
  for (const Color& c : t.colors.at(productType))
    out.push_back(c.back + "|" + c.front + "|" + c.backName.Zh + "|" + c.backName.En + "|" +
                  c.frontName.Zh + "|" + c.frontName.En);
  return out;
}

// Joins the fields in a fixed order, Chinese before English where there are both. An empty field
// still leaves its separator, so a missing value cannot pass for a shifted one.
std::string facts(const Table& t, const std::string& productType) {
  const Model& m = t.Model(productType);
  return m.ReleaseDate.Zh + "|" + m.ReleaseDate.En + "|" + m.ScreenSize.Zh + "|" + m.ScreenSize.En +
         "|" + m.Chip.Zh + "|" + m.Chip.En + "|" + m.Cores + "|" + m.Frequency + "|" + m.Resolution;
}

// The JSON text has to pass the same parser that reads table files. The version is checked against
// both the constant and a literal, so a new version must be entered here too.
TEST(Builtin, ParsesWithTheFileParser) {
  auto parsed = Parse(BuiltinJson());
  ASSERT_TRUE(parsed) << parsed.error().text();
  EXPECT_EQ(Builtin().Version, kBuiltinVersion);
  EXPECT_EQ(Builtin().Version, "2026.10.23.01");
}

TEST(Builtin, Counts) {
  const Table& t = Builtin();
  // The counts fit together: 179 models less the 4 without colours leaves 175 product types with
  // colours. Adding a model normally changes both.
  EXPECT_EQ(t.models.size(), 179u);
  EXPECT_EQ(t.colors.size(), 175u);
  EXPECT_EQ(t.batteries.size(), 13u);

  // Every model but the four without colours has colours, and nothing has colours but models.
  const std::set<std::string> colourless = {"iPhone1,1", "iPod1,1", "iPod2,1", "iPod3,1"};
  // Counts rows per product type, so a colour sold on two models counts twice.
  std::size_t records = 0;
  for (const auto& [type, list] : t.colors) {
    EXPECT_TRUE(t.models.contains(type)) << type;
    EXPECT_FALSE(list.empty()) << type;
    EXPECT_FALSE(colourless.contains(type)) << type;
    records += list.size();
  }
  // The other direction: the loop above finds colours without a model, this one finds a model
  // without colours that is not on the list of exceptions.
  for (const auto& [type, model] : t.models)
    EXPECT_TRUE(t.colors.contains(type) || colourless.contains(type)) << type;
  // Codes that could not be confirmed are left out, so this is fewer than every colour sold;
  // pinned so that an edit that drops or doubles rows is seen.
  EXPECT_EQ(records, 388u);
}

// Values are compared as stored, with no tidying: one resolution is "320x480" and another "1024 x
// 768". A change of spacing alone fails here.
TEST(Builtin, ShownModelRows) {
  const Table& t = Builtin();
  EXPECT_EQ(
      facts(t, "iPhone1,1"),
      "2008年6月9日|6/9/2008|3.5 英寸|3.5 inches|ARM 1176 单核|ARM 1176 Single|1|400MHz|320x480");
  EXPECT_EQ(facts(t, "iPad1,1"),
            "2010年1月27日|1/27/2010|9.7 英寸|9.7 inches|A4 单核|A4 Single|1|1GHz|1024 x 768");
  EXPECT_EQ(facts(t, "iPhone14,6"),
            "2022年3月8日|3/8/2022|4.7 英寸|4.7 inches|A15 六核|A15 Hexa|6|3.2GHz|750 x 1334");
  EXPECT_EQ(facts(t, "iPad17,4"),
            "2025年10月15日|15/10/2025|13 英寸|13 inches|M5 十核|M5 Deca|10|4.42GHz|2752 x 2064");
  EXPECT_EQ(facts(t, "iPhone19,7"),
            "2026年9月10日|9/10/2026|6.9 英寸|6.9 inches|A20 Pro 六核|A20 "
            "Pro Hexa|6|4.93GHz|2868 x 1320");
  for (const char* type : {"iPad17,1", "iPad17,2", "iPad17,3"})
    EXPECT_EQ(t.Model(type).ReleaseDate.En, "15/10/2025") << type;
}

// A colour code has meaning only together with its product type: back code "1" is Midnight on
// iPhone14,6 but Black on iPhone19,7. Older rows use words such as "silver" as codes.
TEST(Builtin, ShownColourRows) {
  const Table& t = Builtin();
  EXPECT_EQ(rows(t, "iPad1,1"), (std::vector<std::string>{"silver|black|银色|Silver|黑色|Black"}));
  EXPECT_EQ(rows(t, "iPhone1,2"), (std::vector<std::string>{"black|black|黑色|Black|黑色|Black",
                                                            "white|white|白色|White|白色|White"}));
  EXPECT_EQ(rows(t, "iPhone14,6"), (std::vector<std::string>{
                                       "1|1|午夜色|Midnight|黑色|Black",
                                       "2|1|星光色|Starlight|黑色|Black",
                                       "6|1|红色|Red|黑色|Black",
                                   }));
  EXPECT_EQ(rows(t, "iPhone19,7"), (std::vector<std::string>{
                                       "6|1|勃艮第酒红色|Burgandy|黑色|Black",
                                       "9|1|冰川蓝色|Glacier|黑色|Black",
                                       "2|1|银色|Silver|黑色|Black",
                                       "1|1|黑色|Black|黑色|Black",
                                   }));
}

TEST(Builtin, BatteryMakers) {
  const Table& t = Builtin();
  // The whole list, in ascending order of prefix, because that is how iterating `batteries` gives
  // it. A new maker has to go in its sorted place. Several prefixes may share one maker, as AE and
  // AF do.
  const std::vector<std::vector<std::string>> want = {
      {"AE", "东莞新能源", "ATL"},  {"AF", "东莞新能源", "ATL"},  {"C0", "苏州顺达", "DYNAPACK"},
      {"D8", "常熟新世", "SIMPLO"}, {"F5", "惠州德赛", "DESAY"},  {"F8", "深圳欣旺达", "SUNWODA"},
      {"FG", "常熟新普", "SIMPLO"}, {"L5", "天津力神", "LISHEN"}, {"LN", "乐金化学", "LG Chem"},
      {"SB", "三星", "SAMSUNG"},    {"TP", "天津力神", "LISHEN"}, {"YV", "无锡索尼", "SONY"},
      {"YW", "无锡索尼", "SONY"},
  };
  std::vector<std::vector<std::string>> got;
  for (const auto& [prefix, name] : t.batteries) got.push_back({prefix, name.Zh, name.En});
  EXPECT_EQ(got, want);
}

TEST(Current, DefaultsToBuiltinAndIsReplacedWhole) {
  // Compares addresses, not contents: until a table is set, Current() refers to the built-in
  // object itself.
  EXPECT_EQ(&Current(), &Builtin());
  // This table has one model and neither colours nor makers. The lookups below would find Midnight
  // and DESAY in the built-in table, so nullopt shows that nothing falls back to it.
  SetCurrent(*Parse(R"({"version": "file", "devices": [{"ProductType": "iPhone1,1"}]})"));
  EXPECT_EQ(Current().Version, "file");
  // A file table is never merged with the built-in one.
  EXPECT_EQ(Current().BackColor("iPhone14,6", "1", "en"), std::nullopt);
  EXPECT_EQ(Current().BatteryMaker("F5abc", "en"), std::nullopt);
}

}  // namespace
}  // namespace velkaro::devtable
