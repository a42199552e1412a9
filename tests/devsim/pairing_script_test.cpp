// Pairing scripts: the texts fixtures and the command line use, and the answers they give.
#include "devsim/pairing_script.h"

#include <gtest/gtest.h>

#include <vector>

namespace velkaro::devsim {
namespace {

using A = PairingAnswer;

TEST(PairingScript, AnswersAttemptByAttemptAndHoldsTheLastStep) {
  struct Case {
    const char* text;
    std::vector<A> want;  // empty: refused
  };
  const Case cases[] = {
      {"locked:2,pending:3,trusted",
       {A::Locked, A::Locked, A::Pending, A::Pending, A::Pending, A::Trusted, A::Trusted}},
      {"pending,denied", {A::Pending, A::Denied, A::Denied}},
      {"trusted", {A::Trusted, A::Trusted}},
      // A count on the last step changes nothing: it holds for every later attempt.
      {"locked:1,pending:2", {A::Locked, A::Pending, A::Pending, A::Pending}},
      {"", {}},
      {"trusted,", {}},
      {"asleep", {}},
      {"locked:0,trusted", {}},
      {"locked:-1,trusted", {}},
      {"locked:2x,trusted", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto script = PairingScript::parse(c.text);
    if (c.want.empty()) {
      EXPECT_FALSE(script);
      continue;
    }
    ASSERT_TRUE(script) << script.error().text();
    std::vector<A> got;
    for (std::size_t i = 0; i < c.want.size(); ++i) got.push_back(script->next());
    EXPECT_EQ(got, c.want);
    EXPECT_EQ(script->attempts(), static_cast<int>(c.want.size()));
  }
}

TEST(PairingScript, TextRoundTrips) {
  EXPECT_EQ(PairingScript::parse("locked:2,pending:3,trusted")->text(),
            "locked:2,pending:3,trusted");
  EXPECT_EQ(PairingScript().text(), "trusted");
}

}  // namespace
}  // namespace velkaro::devsim
