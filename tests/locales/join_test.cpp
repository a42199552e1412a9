#include "locales/join.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "locales/messages.h"

namespace velkaro::locales {
namespace {

TEST(JoinAll, FoldsNonEmptyTextsThroughTheJoiningMessage) {
  struct Case {
    std::string lang;
    JoinMethod join;
    std::vector<std::string> texts;
    std::string want;
  };
  const std::vector<Case> cases = {
      {"en", &Messages::JoinClauses, {}, ""},
      {"en", &Messages::JoinClauses, {"", ""}, ""},
      {"en", &Messages::JoinClauses, {"alone"}, "alone"},
      {"en", &Messages::JoinClauses, {"", "alone", ""}, "alone"},
      {"en", &Messages::JoinClauses, {"a", "", "b", "c"}, "a; b; c"},
      {"zh-Hans", &Messages::JoinClauses, {"a", "", "b", "c"}, "a；b；c"},
      {"en", &Messages::JoinSentences, {"One", "Two"}, "One. Two"},
      {"zh-Hans", &Messages::JoinEnumeration, {"甲", "乙", "丙"}, "甲、乙、丙"},
      {"de", &Messages::JoinList, {"a", "b"}, "a, b"},
      // A text that looks like a placeholder is data, not syntax.
      {"en", &Messages::JoinList, {"{first}", "it's"}, "{first}, it's"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang + " " + c.want);
    EXPECT_EQ(joinAll(In(c.lang), c.join, c.texts), c.want);
  }
  EXPECT_EQ(joinAll(In("en"), &Messages::JoinList, {"x", "", "y"}), "x, y");
}

}  // namespace
}  // namespace velkaro::locales
