/*
 * Checks how lists of texts are joined in each language. The caller passes a Messages method that
 * joins two texts, so the separator comes from the catalogue and not from the code. joinAll folds
 * the whole list through that method, while joinFirst stops at a limit and adds a count of the
 * rest.
 */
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
  // Empty texts are skipped before joining, so "a", "", "b", "c" gets no doubled separator, and a
  // single remaining text gets none.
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

TEST(JoinFirst, NamesAFewAndCountsTheRest) {
  struct Case {
    std::string lang;
    std::vector<std::string> texts;
    std::string want;
  };
  // The limit of 3 counts non-empty texts: "a", "", "b", "c" fits exactly, while five texts leave
  // "2 weitere".
  const std::vector<Case> cases = {
      {"en", {"a", "b"}, "a, b"},
      {"en", {"a", "", "b", "c"}, "a, b, c"},
      {"en", {"a", "b", "c", "d"}, "a, b, c and 1 more"},
      {"de", {"a", "b", "c", "d", "e"}, "a, b, c und 2 weitere"},
      {"zh-Hans", {"甲", "乙", "丙", "丁"}, "甲、乙、丙，另有 1 个"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang + " " + c.want);
    EXPECT_EQ(joinFirst(In(c.lang), &Messages::JoinEnumeration, c.texts, 3), c.want);
  }
}

}  // namespace
}  // namespace velkaro::locales
