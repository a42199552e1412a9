#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cli/window_mode.h"

#ifndef VELKARO_WINDOW_LIBDIR
#error "the test needs the build's private library folder"
#endif

namespace velkaro::cli {
namespace {

namespace fs = std::filesystem;

// The build folder keeps the library beside the program; the installed layout keeps it in the
// private library folder that the build names relative to the program's folder.
TEST(WindowLibrary, FoundBesideTheProgramElseInThePrivateFolder) {
  const fs::path root = fs::path(testing::TempDir()) / "velkaro-window-library";
  const fs::path installed =
      (fs::path("bin") / VELKARO_WINDOW_LIBDIR / "libvelkaro_gui.so").lexically_normal();
  struct Case {
    const char* name;
    std::vector<fs::path> present;
    fs::path want;
  };
  const Case cases[] = {
      {"build folder", {"bin/libvelkaro_gui.so"}, "bin/libvelkaro_gui.so"},
      {"installed", {installed}, installed},
      {"both: the build folder's wins",
       {"bin/libvelkaro_gui.so", installed},
       "bin/libvelkaro_gui.so"},
      // The error then names the first place looked at.
      {"neither", {}, "bin/libvelkaro_gui.so"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root);
    fs::create_directories(root / "bin");
    for (const fs::path& p : c.present) {
      fs::create_directories((root / p).parent_path());
      std::ofstream(root / p) << "";
    }
    EXPECT_EQ(windowLibrary(root / "bin"), root / c.want);
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace velkaro::cli
