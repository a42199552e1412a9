/*
 * Checks that RegionName finds a sales region from the code before the slash, in the language
 * asked for.
 */
#include "inspect/reference/regions.h"

#include <gtest/gtest.h>

namespace velkaro::inspect {
namespace {

TEST(RegionName, CodeBeforeTheSlashIgnoringCaseAndBlanks) {
  struct Case {
    const char* region;
    const char* lang;
    std::optional<std::string> want;
  };
  // Blanks are dropped at the ends only, so " ch/a " is found and "C H/A" is not.
  const Case cases[] = {
      {" ch/a ", "en", "Mainland China"},
      {"CH/A", "zh-Hans", "中国大陆"},
      {"CH/A", "de", "Festlandchina"},
      {"CL/A", "en", "Canada"},
      {"C/A", "en", "Canada"},
      {"ty", "en", "Italy"},
      {"bz/a", "en", "Brazil"},
      {"QQ/A", "en", std::nullopt},
      {"", "en", std::nullopt},
      {"/A", "en", std::nullopt},
      {"C H/A", "en", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.region) + " " + c.lang);
    EXPECT_EQ(RegionName(c.region, c.lang), c.want);
  }
  // Must change with each region added or removed.
  EXPECT_EQ(RegionTable().size(), 33u);
}

}  // namespace
}  // namespace velkaro::inspect
