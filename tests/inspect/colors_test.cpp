/*
 * Checks how a device's colour code becomes a name and a display text. The lookup tries the device
 * table first, then a built-in fallback that depends on side and, for back colours, on the model;
 * a code found in neither has an empty name and is shown as the bare code. The text adds the code
 * in the wording and punctuation of the language, except for a hex colour, which stands for
 * itself. Most cases run on a small table parsed here, the last on the table the process uses by
 * default.
 */
#include "inspect/reference/colors.h"

#include <gtest/gtest.h>

#include "devtable/parse.h"

namespace velkaro::inspect {
namespace {

const devtable::Table& fixture() {
  // Parsed once and shared, since the function returns a reference. The first model has Chinese
  // and English names, the second English ones only.
  static const devtable::Table table = *devtable::Parse(R"({"Images": [
    {"SupportTypes": [{"ProductType": "iPhone10,4"}],
     "imgs": [{"BackColor": "2", "BackColorText": "银色", "BackColorText_en": "Silver",
               "FrontColor": "2", "FrontColorText": "白色", "FrontColorText_en": "White"}]},
    {"SupportTypes": [{"ProductType": "iPhone10,3"}],
     "imgs": [{"BackColor": "1", "BackColorText_en": "Table Gray", "FrontColor": "1",
               "FrontColorText_en": "Table Black"}]}]})");
  return table;
}

TEST(Colors, NameAndText) {
  struct Case {
    const char* name;
    const char* lang;
    const char* productType;
    const char* code;
    ColorSide side;
    const char* wantName;
    const char* wantText;
  };
  const auto B = ColorSide::Back;
  const auto F = ColorSide::Front;
  // iPhone10,3 has its own entry for back code 1, so Table Gray wins, while iPhone10,6 is absent
  // from the table and gets the fallback, in German. The iPhone 8 row with code 8 finds its model
  // in the table but not the code, and falls back as well.
  const Case cases[] = {
      {"table name", "en", "iPhone10,4", "2", B, "Silver", "Silver (code 2)"},
      {"table name in Chinese", "zh-Hans", "iPhone10,4", "2", B, "银色", "银色（代码 2）"},
      {"iPhone 8 back 8 fallback", "en", "iPhone10,4", "8", B, "Space Gray", "Space Gray (code 8)"},
      {"fallback only for its model", "en", "iPhone11,2", "8", B, "", "code 8"},
      {"iPhone X back 1 fallback", "de", "iPhone10,6", "1", B, "Space Grau", "Space Grau (Code 1)"},
      {"iPhone 8 back 1 has no fallback", "en", "iPhone10,1", "1", B, "", "code 1"},
      {"table wins over the fallback", "en", "iPhone10,3", "1", B, "Table Gray",
       "Table Gray (code 1)"},
      {"front 1 fallback", "zh-Hans", "iPhone99,1", "1", F, "黑色", "黑色（代码 1）"},
      {"front table name", "en", "iPhone10,3", "1", F, "Table Black", "Table Black (code 1)"},
      {"front codes are not back codes", "en", "iPhone10,4", "8", F, "", "code 8"},
      {"hex colour names itself", "en", "iPhone6,1", "#e1e4e3", B, "#e1e4e3", "#e1e4e3"},
      {"empty code", "en", "iPhone10,4", "", B, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(colorName(fixture(), c.lang, c.productType, c.code, c.side), c.wantName);
    EXPECT_EQ(colorText(fixture(), c.lang, c.productType, c.code, c.side), c.wantText);
  }
}

TEST(Colors, ProcessTableByDefault) {
  // This overload takes no table, so the expected name depends on the process-wide data and not on
  // fixture().
  EXPECT_EQ(colorText("en", "iPhone14,6", "6", ColorSide::Back), "Red (code 6)");
}

}  // namespace
}  // namespace velkaro::inspect
