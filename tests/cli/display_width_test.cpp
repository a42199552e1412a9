// Column widths of the batch's table and live block: Chinese texts take two columns a character,
// and cutting never splits a character.
#include "cli/display_width.h"

#include <gtest/gtest.h>

namespace velkaro::cli {
namespace {

TEST(DisplayWidthTest, WidthsFitsAndPads) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t width;
    std::size_t fitTo;
    std::string fitted;
  };
  const Case cases[] = {
      {"ascii", "Anna's iPhone", 13, 4, "Anna"},
      {"chinese is two columns a character", "发现异常项", 10, 5, "发现"},
      {"combining accent takes none", "e\xcc\x81t\xc3\xa9", 3, 2, "e\xcc\x81t"},
      {"umlaut is one", "Prüfung", 7, 3, "Prü"},
      {"broken UTF-8 byte is one",
       "a\xff"
       "b",
       3, 2, "a\xff"},
      {"fits whole", "OK", 2, 10, "OK"},
      {"nothing fits", "发", 2, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(displayWidth(c.text), c.width);
    EXPECT_EQ(fitColumns(c.text, c.fitTo), c.fitted);
    EXPECT_EQ(displayWidth(padColumns(c.text, c.width + 3)), c.width + 3);
    EXPECT_EQ(padColumns(c.text, 1), c.text);
  }
}

}  // namespace
}  // namespace velkaro::cli
