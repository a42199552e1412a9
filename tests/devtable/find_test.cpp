/*
 * Checks how a table file is looked for on disk. Find takes candidate paths in order, passes over
 * those that do not exist and stops at the first that does, returning either its table or its
 * error along with the path. Paths builds the candidate list from environment variables and a path
 * relative to the working folder. The Find tests write real files into a folder of their own,
 * while the Paths test changes the environment of the whole process.
 */
#include "devtable/find.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "devtable/parse.h"
#include "devtable/paths.h"

namespace velkaro::devtable {
namespace {

namespace fs = std::filesystem;

class FindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name keeps tests apart when they run at the same time. The seed can be the same
    // in two runs, so what an earlier run left behind is removed before the folder is made.
    dir = fs::temp_directory_path() /
          ("devtable_find_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path write(const std::string& name, const std::string& content) {
    fs::path p = dir / name;
    // The stream is a temporary, closed at the end of this statement, so the content is on disk
    // before the path is returned. Binary mode keeps the bytes and the size exact.
    std::ofstream(p, std::ios::binary) << content;
    return p;
  }

  fs::path dir;
};

// About the smallest table that is accepted: with no device in it, parsing would fail.
constexpr const char* kGood = R"({"version": "file", "devices": [{"ProductType": "iPhone1,1"}]})";

TEST_F(FindTest, SkipsMissingFilesWithoutError) {
  fs::path good = write("good.txt", kGood);
  // A missing parent folder counts the same as a missing file. Both are passed over, and no error
  // from them remains once the good file is found.
  Found found = Find({dir / "missing.txt", dir / "no" / "such" / "folder.txt", good});
  ASSERT_TRUE(found.table);
  EXPECT_EQ(found.table->Version, "file");
  EXPECT_EQ(found.path, good.string());
  EXPECT_FALSE(found.error);
}

TEST_F(FindTest, NoFileAnywhereIsNoTableAndNoError) {
  Found found = Find({dir / "a.txt", dir / "b.txt"});
  EXPECT_FALSE(found.table);
  EXPECT_EQ(found.path, "");
  EXPECT_FALSE(found.error);
}

// A file that exists but cannot be used must not be hidden by a later good one, or the user would
// never learn that it was ignored.
TEST_F(FindTest, AnUnusableFileEndsTheSearchWithItsError) {
  fs::path good = write("good.txt", kGood);
  fs::create_directories(dir / "folder.txt");
  struct Case {
    const char* name;
    fs::path path;
    std::string error;  // empty: any error
  };
  const Case cases[] = {
      {"wrong type", write("typed.txt", R"({"cpus": [{"coreCount": 6}]})"), ""},
      {"no devices", write("empty.txt", R"({"version": "1"})"),
       "devtable: no devices in the table"},
      {"empty file", write("zero.txt", ""), ""},
      {"a folder", dir / "folder.txt", ""},
      {"huge", write("huge.txt", std::string(kMaxTableBytes + 10, ' ')), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The good file comes last, so a search that went on too far would return a table. The missing
    // file in front shows that the reported path belongs to the file that failed, not to the first
    // one tried.
    Found found = Find({dir / "missing.txt", c.path, good});
    EXPECT_FALSE(found.table);
    EXPECT_EQ(found.path, c.path.string());
    ASSERT_TRUE(found.error);
    if (!c.error.empty()) {
      EXPECT_EQ(found.error->text(), c.error);
    }
  }
}

TEST(Paths, EnvironmentThenHomeThenWorkingFolder) {
  const fs::path vendor =
      fs::path("Downloads") / "3uToolsDownloads" / "cache" / "devices_table" / "devices_table.txt";
  const fs::path local = fs::path("devices_table") / "devices_table.txt";

  ::setenv("HOME", "/home/tester", 1);
  ::setenv("VELKARO_DEVICES_TABLE", "/tmp/table.json", 1);
  EXPECT_EQ(Paths(), (std::vector<fs::path>{"/tmp/table.json", "/home/tester" / vendor, local}));

  ::setenv("VELKARO_DEVICES_TABLE", "", 1);
  ::unsetenv("HOME");
  // An empty variable counts as unset and adds no empty path. Without HOME the entry under it is
  // left out, so only the relative path remains.
  EXPECT_EQ(Paths(), (std::vector<fs::path>{local}));
  ::unsetenv("VELKARO_DEVICES_TABLE");
}

}  // namespace
}  // namespace velkaro::devtable
