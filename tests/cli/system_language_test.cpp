#include "cli/system_language.h"

#include <gtest/gtest.h>

#include <map>

namespace velkaro::cli {
namespace {

TEST(SystemLanguage, WantedTagsFromEnvironment) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    std::vector<std::string> want;
  };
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
    EnvLookup env = [&](std::string_view k) -> std::optional<std::string> {
      auto it = c.env.find(std::string(k));
      if (it == c.env.end()) return std::nullopt;
      return it->second;
    };
    EXPECT_EQ(wantedLanguages(env), c.want);
  }
}

}  // namespace
}  // namespace velkaro::cli
