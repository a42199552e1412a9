#include "gui/present/monospace.h"

#include <gtest/gtest.h>

namespace velkaro::gui::present {
namespace {

TEST(MonospacedFamily, ConsolasWhenInstalledElseTheSystemsFixedFamily) {
  struct Case {
    const char* name;
    std::vector<std::string> installed;
    std::string systemFixed;
    std::string want;
  } cases[] = {
      {"installed", {"Arial", "Consolas"}, "DejaVu Sans Mono", "Consolas"},
      {"missing", {"Arial", "DejaVu Sans Mono"}, "DejaVu Sans Mono", "DejaVu Sans Mono"},
      {"no system family either", {}, "", "monospace"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(monospacedFamily(c.installed, c.systemFixed), c.want);
  }
}

}  // namespace
}  // namespace velkaro::gui::present
