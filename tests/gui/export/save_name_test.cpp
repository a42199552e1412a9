// The save dialog's name rules: where a typed name points, and how the name follows the format.
#include "gui/export/save_name.h"

#include <gtest/gtest.h>

namespace velkaro::gui {
namespace {

TEST(SaveName, TypedNameResolvesAgainstTheFolder) {
  struct Case {
    const char* typed;
    const char* want;
  } cases[] = {
      {"r.txt", "/home/a/Docs/r.txt"},
      {"sub/r.json", "/home/a/Docs/sub/r.json"},
      {"../r.txt", "/home/a/r.txt"},
      {"./r.txt", "/home/a/Docs/r.txt"},
      {"/tmp/r.txt", "/tmp/r.txt"},
      {" r.txt", "/home/a/Docs/ r.txt"},  // a name may begin with a space
      {"", ""},
      {"   ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(resolveSaveName("/home/a/Docs", c.typed).toStdString(), c.want);
  }
}

TEST(SaveName, ExtensionFollowsTheFormat) {
  struct Case {
    const char *name, *from, *to, *want;
  } cases[] = {
      {"report.txt", ".txt", ".json", "report.json"},
      {"report.TXT", ".txt", ".json", "report.json"},
      {"report.json", ".json", ".txt", "report.txt"},
      {"report.md", ".txt", ".json", "report.md"},  // a name of the user's own stays
      {"report", ".txt", ".json", "report"},
      {".txt", ".txt", ".json", ".txt"},  // no name before the extension
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(switchExtension(c.name, c.from, c.to).toStdString(), c.want);
  }
}

}  // namespace
}  // namespace velkaro::gui
