/*
 * Checks how language tags are derived from environment variables and when the system's interface
 * languages take their place. The tests pass a map through lookup, so the real environment plays
 * no part. The first test fixes the mapping and precedence of the variables, and the second builds
 * on it to check the fallback list.
 */
#include "cli/system_language.h"

#include <gtest/gtest.h>

#include <map>

#include "cli/interface_language.h"

namespace velkaro::cli {
namespace {

// The returned function owns the map. A variable set to "" comes back as an empty string, not as
// nullopt, which keeps "empty" apart from "unset".
EnvLookup lookup(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](std::string_view k) -> std::optional<std::string> {
    auto it = vars.find(std::string(k));
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

TEST(SystemLanguage, WantedTagsFromEnvironment) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    std::vector<std::string> want;
  };
  // In the last case the result follows LC_ALL, LC_MESSAGES, LANG, neither the order written here
  // nor the map's sorted order.
  const Case cases[] = {
      {"none set", {}, {}},
      {"lang with charset", {{"LANG", "de_DE.UTF-8"}}, {"de-DE"}},
      {"C skipped", {{"LC_ALL", "C"}, {"LANG", "zh_CN.UTF-8"}}, {"zh-CN"}},
      {"POSIX and empty skipped", {{"LC_ALL", "POSIX"}, {"LC_MESSAGES", ""}}, {}},
      {"C with charset skipped", {{"LC_ALL", "C.UTF-8"}}, {}},
      {"order kept",
       {{"LANG", "en_US"}, {"LC_MESSAGES", "de"}, {"LC_ALL", "zh_CN"}},
       {"zh-CN", "de", "en-US"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(wantedLanguages(lookup(c.env)), c.want);
  }
}

// Windows keeps the language in the user's settings, not in the environment.
TEST(SystemLanguage, InterfaceLanguagesOnlyWhenNoVariableIsSet) {
  const std::vector<std::string> interface { "de-DE", "en-US" };
  EXPECT_EQ(systemLanguages(lookup({}), interface), interface);
  EXPECT_EQ(systemLanguages(lookup({{"LANG", "zh_CN.UTF-8"}}), interface),
            std::vector<std::string>{"zh-CN"});
  // A variable set to C still wins: the user asked for no particular language.
  EXPECT_EQ(systemLanguages(lookup({{"LC_ALL", "C"}}), interface), std::vector<std::string>{});
}

}  // namespace
}  // namespace velkaro::cli
