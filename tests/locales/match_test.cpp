/*
 * Checks how a list of preferred languages is reduced to one that has texts. Match gives an empty
 * string when nothing is close enough, and ChooseLanguage turns that outcome into "en".
 */
#include "locales/match.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "locales/locales.h"

namespace velkaro::locales {
namespace {

TEST(Match, AcceptsOnlyCloseMatches) {
  const std::vector<std::string> available = {"en", "de", "zh-Hans"};
  struct Case {
    std::vector<std::string> preferred;
    std::string want;
  };
  // Plain "zh" and "zh-CN" lead to Simplified Chinese, but "zh-TW" and "zh-Hant" mean Traditional
  // and match nothing. An unmatched entry passes the choice on, so "fr", "de" gives "de".
  const std::vector<Case> cases = {
      {{"de"}, "de"},
      {{"de-CH"}, "de"},
      {{"de-AT"}, "de"},
      {{"en-GB"}, "en"},
      {{"zh-CN"}, "zh-Hans"},
      {{"zh"}, "zh-Hans"},
      {{"zh-TW"}, ""},
      {{"zh-Hant"}, ""},
      {{"fr"}, ""},
      {{"fr", "de"}, "de"},
      {{"!!garbage!!"}, ""},
      {{""}, ""},
      {{}, ""},
  };
  for (const Case& c : cases) {
    // Calling front() on an empty vector is undefined, hence the check.
    SCOPED_TRACE(c.preferred.empty() ? "(none)" : c.preferred.front());
    EXPECT_EQ(Match(c.preferred, available), c.want);
  }
  EXPECT_EQ(Match({"de"}, {}), "");
}

// The texts of an unmatched language are English, so the language chosen for them is too.
TEST(ChooseLanguage, EnglishWhenNothingMatches) {
  struct Case {
    std::vector<std::string> preferred;
    std::string want;
  };
  // The user's order decides between two available languages, and an empty entry is passed over.
  const std::vector<Case> cases = {
      {{}, "en"},
      {{""}, "en"},
      {{"fr"}, "en"},
      {{"zh-TW"}, "en"},
      {{"de-CH"}, "de"},
      {{"", "zh-CN"}, "zh-Hans"},
      {{"de", "zh-Hans"}, "de"},
      {{"zh-Hans", "de"}, "zh-Hans"},
      {{"fr", "de"}, "de"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.preferred.empty() ? "(none)" : c.preferred.front());
    EXPECT_EQ(ChooseLanguage(c.preferred), c.want);
  }
}

}  // namespace
}  // namespace velkaro::locales
