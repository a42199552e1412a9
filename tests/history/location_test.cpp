// Where the history is kept: VELKARO_HISTORY, else the platform's data folder.
#include "history/location.h"

#include <gtest/gtest.h>

#include <map>

#include "base/file_name.h"

namespace velkaro::history {
namespace {

TEST(HistoryLocation, FromTheEnvironment) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    Location::Kind kind;
    std::string where;  // file or URL; empty for an error
  };
  const Case cases[] = {
#ifdef _WIN32
      {"local application data",
       {{"LOCALAPPDATA", R"(C:\Users\u\AppData\Local)"}, {"HOME", "/home/u"}},
       Location::Kind::File,
       R"(C:\Users\u\AppData\Local\Velkaro\history.sqlite3)"},
      {"override path",
       {{"VELKARO_HISTORY", R"(D:\shop\h.db)"}, {"LOCALAPPDATA", R"(C:\L)"}},
       Location::Kind::File,
       R"(D:\shop\h.db)"},
      {"nowhere", {{"HOME", "/home/u"}, {"XDG_DATA_HOME", "/x/data"}}, Location::Kind::Off, ""},
#else
      {"XDG data folder",
       {{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/home/u"}},
       Location::Kind::File,
       "/x/data/velkaro/history.sqlite3"},
      {"relative XDG ignored",
       {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/u"}},
       Location::Kind::File,
       "/home/u/.local/share/velkaro/history.sqlite3"},
      {"home",
       {{"HOME", "/home/u"}},
       Location::Kind::File,
       "/home/u/.local/share/velkaro/history.sqlite3"},
      {"override path",
       {{"VELKARO_HISTORY", "/tmp/h.db"}, {"HOME", "/home/u"}},
       Location::Kind::File,
       "/tmp/h.db"},
      {"nowhere", {{"LOCALAPPDATA", "/l"}}, Location::Kind::Off, ""},
      {"file name with an equals sign",
       {{"VELKARO_HISTORY", "/tmp/a=b.db"}},
       Location::Kind::File,
       "/tmp/a=b.db"},
#endif
      {"off", {{"VELKARO_HISTORY", "off"}}, Location::Kind::Off, ""},
      // Recognized on every platform: where the build cannot reach it, opening it says so.
      {"postgres",
       {{"VELKARO_HISTORY", "postgresql://shop@db/velkaro"}},
       Location::Kind::Postgres,
       "postgresql://shop@db/velkaro"},
      {"libpq key=value list, never a file name",
       {{"VELKARO_HISTORY", "host=db dbname=velkaro password=pw"}},
       Location::Kind::Postgres,
       "host=db dbname=velkaro password=pw"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto got = historyLocation([&](std::string_view name) -> std::optional<std::string> {
      auto it = c.env.find(std::string(name));
      return it == c.env.end() ? std::nullopt : std::optional(it->second);
    });
    if (std::string_view(c.name) == "nowhere") {
      EXPECT_FALSE(got);
      continue;
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(got->kind, c.kind);
    EXPECT_EQ(got->kind == Location::Kind::Postgres ? got->url : utf8Name(got->file), c.where);
  }
}

}  // namespace
}  // namespace velkaro::history
