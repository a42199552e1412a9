/*
 * Feeds JSON text to Parse and checks the resulting table, or the error when the text is refused.
 * Colours come from image groups, model facts from two separate lists that are joined by product
 * type, and battery makers from a list keyed by prefix. The tests cover how these sections
 * combine, how loosely member names are matched, and which inputs are turned down. A refused input
 * gives no table at all, even if part of it was good.
 */
#include "devtable/parse.h"

#include <gtest/gtest.h>

#include <string>

namespace velkaro::devtable {
namespace {

// One input exercises all the sections at once. It also holds an unknown member, "Picture", which
// is passed over, and a null where a string belongs, which is accepted and reads as empty.
TEST(Parse, ReadsEverySectionIntoTheTable) {
  auto table = Parse(R"({
    "version": "7",
    "Images": [{"SupportTypes": [{"ProductType": "iPhone9,1"}, {"ProductType": "iPhone9,3"}],
                "imgs": [{"BackColor": "2", "BackColorText": "银色", "BackColorText_en": "Silver",
                          "FrontColor": "2", "FrontColorText": "白色", "FrontColorText_en": "White",
                          "Picture": "ignored.png"}]}],
    "devices": [{"ProductType": "iPhone9,1", "ReleaseDate": "2016年9月16日",
                 "ReleaseDate_en": "9/16/2016", "ScreenSize": null, "ScreenSize_en": "4.7 inches"}],
    "cpus": [{"productType": "iPhone9,1", "displayName": "A10 四核", "displayName_en": "A10 Quad",
              "coreCount": "4", "rate": "2.34GHz", "resolution": "750 x 1334"},
             {"productType": "iPad1,1", "coreCount": "1"}],
    "batfacotry": [{"Cn": "甲", "En": "First", "Prefix": "AB"}, {"Cn": "乙", "En": "", "Prefix": "AB"},
                   {"Cn": "丙", "En": "Lost", "Prefix": ""}]
  })");
  ASSERT_TRUE(table) << table.error().text();
  EXPECT_EQ(table->Version, "7");

  // One image group lists two product types, and each gets the group's colours. iPhone9,3 is in no
  // other section, so colours alone are enough to enter a product type here.
  ASSERT_EQ(table->colors.size(), 2u);
  const Color& silver = table->colors.at("iPhone9,3").at(0);
  EXPECT_EQ(silver.back, "2");
  EXPECT_EQ(silver.front, "2");
  EXPECT_EQ(silver.backName.Zh, "银色");
  EXPECT_EQ(silver.frontName.En, "White");

  // devices and cpus fill different fields of one model without erasing each other.
  const Model& m = table->Model("iPhone9,1");
  EXPECT_EQ(m.ReleaseDate.En, "9/16/2016");
  // The member was null in the input. The English text beside it is kept, so the two languages are
  // read independently.
  EXPECT_EQ(m.ScreenSize.Zh, "");
  EXPECT_EQ(m.ScreenSize.En, "4.7 inches");
  EXPECT_EQ(m.Chip.Zh, "A10 四核");
  EXPECT_EQ(m.Cores, "4");
  EXPECT_EQ(m.Frequency, "2.34GHz");
  EXPECT_EQ(m.Resolution, "750 x 1334");
  // iPad1,1 appears only under "cpus", yet it has a model. The fields that "devices" would have
  // filled stay empty.
  EXPECT_EQ(table->Model("iPad1,1").Cores, "1");
  EXPECT_EQ(table->Model("iPad1,1").ReleaseDate.En, "");

  // A later maker under the same prefix replaces the earlier one; an empty prefix is dropped.
  ASSERT_EQ(table->batteries.size(), 1u);
  // Three entries leave one: the second AB replaces the first, and the entry with the empty prefix
  // is gone. An empty English name is no reason to drop a maker.
  EXPECT_EQ(table->batteries.at("AB").Zh, "乙");
}

// The sections themselves differ in spelling, "ProductType" in one and "productType" in another,
// so names are matched without regard to case at every depth. Members that are left out, such as
// the colour names here, cause no error.
TEST(Parse, MatchesMemberNamesIgnoringCase) {
  auto table = Parse(R"({"VERSION": "v", "DEVICES": [{"producttype": "iPhone1,1",
                        "releasedate_EN": "6/9/2008"}],
                        "images": [{"supporttypes": [{"PRODUCTTYPE": "iPad1,1"}],
                                    "IMGS": [{"backcolor": "silver"}]}]})");
  ASSERT_TRUE(table) << table.error().text();
  EXPECT_EQ(table->Version, "v");
  EXPECT_EQ(table->Model("iPhone1,1").ReleaseDate.En, "6/9/2008");
  EXPECT_EQ(table->colors.at("iPad1,1").at(0).back, "silver");
}

// Product type A is in the first and third groups, with B between them. Its list must be 1, 2 from
// the first group and then 3 from the third: a later group adds to the list and does not replace
// it.
TEST(Parse, CollectsColoursOfAProductTypeFromEveryGroupInOrder) {
  auto table = Parse(R"({"Images": [
    {"SupportTypes": [{"ProductType": "A"}], "imgs": [{"BackColor": "1"}, {"BackColor": "2"}]},
    {"SupportTypes": [{"ProductType": "B"}], "imgs": [{"BackColor": "9"}]},
    {"SupportTypes": [{"ProductType": "A"}], "imgs": [{"BackColor": "3"}]},
    {"SupportTypes": [{"ProductType": "C"}], "imgs": []}]})");
  ASSERT_TRUE(table) << table.error().text();
  std::string order;
  for (const Color& c : table->colors.at("A")) order += c.back;
  EXPECT_EQ(order, "123");
  EXPECT_FALSE(table->colors.contains("C")) << "a product type without colours is no device";
}

TEST(Parse, RefusesBadFilesWhole) {
  struct Case {
    const char* name;
    std::string json;
    std::string error;  // the whole text when given; otherwise any error will do
  };
  // The rows fall into three sorts. Some are valid JSON with nothing to show for any device, such
  // as makers alone or product types with an empty colour list. Others have a value of the wrong
  // type, and there the message gives the path to it, as in cpus[0].coreCount. One such value
  // refuses the file even though its device entry is good. The rest cannot be read as JSON or, in
  // the last row, are one byte over the size limit.
  const Case cases[] = {
      {"only a version", R"({"version": "1"})", "devtable: no devices in the table"},
      {"makers without devices",
       R"({"version": "1", "batfacotry": [{"Cn": "三星", "En": "SAMSUNG", "Prefix": "SB"}]})",
       "devtable: no devices in the table"},
      {"empty images and devices", R"({"Images": [], "devices": null})",
       "devtable: no devices in the table"},
      {"top-level null", "null", "devtable: no devices in the table"},
      {"product types without colours or models",
       R"({"version": "1", "Images": [{"SupportTypes": [{"ProductType": "iPhone14,6"},
                                                         {"ProductType": "iPhone14,7"}],
                                       "imgs": []}]})",
       "devtable: no devices in the table"},
      {"number where a string belongs",
       R"({"devices": [{"ProductType": "X"}], "cpus": [{"productType": "X", "coreCount": 6}]})",
       "devtable: cpus[0].coreCount is a number, not a string"},
      {"boolean deep in a colour",
       R"({"Images": [{"SupportTypes": [], "imgs": [{"FrontColor": true}]}]})", ""},
      {"object where a list belongs", R"({"devices": {"ProductType": "X"}})",
       "devtable: devices is an object, not an array"},
      {"string where an entry belongs", R"({"devices": ["iPhone1,1"]})", ""},
      {"array at the top", R"([{"devices": []}])", "devtable: the file is an array, not an object"},
      {"not JSON", "devices: none", ""},
      {"empty file", "", ""},
      {"truncated", R"({"devices": [{"ProductType": "X")", ""},
      {"bad UTF-8 in a string", "{\"version\": \"\xff\", \"devices\": [{}]}", ""},
      {"too large", std::string(kMaxTableBytes + 1, ' '), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto table = Parse(c.json);
    // Must stop the test here, because the error can be read only when there is no table.
    ASSERT_FALSE(table);
    if (!c.error.empty()) {
      EXPECT_EQ(table.error().text(), c.error);
    }
  }
}

}  // namespace
}  // namespace velkaro::devtable
