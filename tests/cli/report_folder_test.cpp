// The batch's report folder: names a tampered phone cannot steer, names two phones never share,
// names claimed against other runs at the same moment, files that appear whole with the user's
// umask, and a folder refused before any phone is touched.
#include "cli/report_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <thread>

namespace velkaro::cli {
namespace {

namespace fs = std::filesystem;

// Checks how report files get their names and how they reach the disk, in a fresh temporary folder
// for each fixture test. The stem is built from an id and a time, claim makes it unique within the
// folder, and write stores the content. The tests call these steps separately, so each rule shows
// on its own, including that opening a folder leaves no trace in it.
class ReportFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the six X characters, so this has to be a writable array
    // and dir is set only afterwards.
    char pattern[] = "/tmp/velkaro-report-folder-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST(ReportStemTest, IdIsMadeSafeAndTimeIsLocalMinutes) {
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  // 2026-03-10 09:15:42 UTC
  const auto t = std::chrono::system_clock::from_time_t(1773134142);
  struct Case {
    const char* id;
    std::string stem;
  };
  // Each unsuitable byte becomes one underscore, so "../../" gives six, and the two Chinese
  // characters, three UTF-8 bytes each, also give six. The time 09:15:42 becomes 0915: seconds are
  // dropped, not rounded.
  const Case cases[] = {
      {"F2LXK0AAHG7F", "F2LXK0AAHG7F-20260310-0915"},
      {"00008110-001A2B3C4D5E801E", "00008110-001A2B3C4D5E801E-20260310-0915"},
      {"../../etc/passwd", "______etc_passwd-20260310-0915"},
      {".hidden", "_hidden-20260310-0915"},
      {"a/b\\c d\n", "a_b_c_d_-20260310-0915"},
      {"序列", "______-20260310-0915"},
      {"", "-20260310-0915"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(reportStem(c.id, t), c.stem);
  }
  // The id is cut to 64 characters; the 14 of the time suffix come on top, 78 in all.
  EXPECT_EQ(reportStem(std::string(200, 'A'), t), std::string(64, 'A') + "-20260310-0915");
  ::unsetenv("TZ");
  ::tzset();
}

TEST_F(ReportFolderTest, SameSerialNeverSharesANameNorOverwritesAFile) {
  auto folder = ReportFolder::open(dir);
  ASSERT_TRUE(folder) << folder.error().text();
  std::ofstream(dir / "SER-20260310-0915.json") << "an earlier run";
  const std::vector<std::string> exts{".txt", ".json"};
  EXPECT_EQ(*folder->claim("SER-20260310-0915", exts), "SER-20260310-0915-2");
  EXPECT_EQ(*folder->claim("SER-20260310-0915", exts), "SER-20260310-0915-3");
  EXPECT_EQ(*folder->claim("OTHER-20260310-0915", exts), "OTHER-20260310-0915");

  // Clones finishing at the same moment on their own workers.
  std::vector<std::string> got(8);
  {
    std::vector<std::jthread> workers;
    for (std::size_t i = 0; i < got.size(); ++i)
      workers.emplace_back([&, i] { got[i] = *folder->claim("CLONE-20260310-0915", exts); });
  }
  std::sort(got.begin(), got.end());
  EXPECT_EQ(std::unique(got.begin(), got.end()), got.end());
}

// Two -all runs into one folder in the same minute: each claims its names in the folder itself,
// so neither writes over the other's report, even before either has written.
TEST_F(ReportFolderTest, TwoRunsNeverShareANameNorReplaceTheOthersFile) {
  auto first = ReportFolder::open(dir), second = ReportFolder::open(dir);
  ASSERT_TRUE(first && second);
  const std::vector<std::string> exts{".txt", ".json"};
  auto a = first->claim("SER-20260310-0915", exts);
  auto b = second->claim("SER-20260310-0915", exts);
  ASSERT_TRUE(a && b);
  EXPECT_NE(*a, *b);
  ASSERT_TRUE(first->write(*a + ".json", "first run\n"));
  ASSERT_TRUE(second->write(*b + ".json", "second run\n"));
  std::ifstream in(dir / (*a + ".json"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "first run\n");

  // A name half taken (only its .json is there) is not taken in part: nothing is left of it.
  std::ofstream(dir / "HALF-20260310-0915.json") << "another program's";
  auto half = first->claim("HALF-20260310-0915", exts);
  ASSERT_TRUE(half);
  EXPECT_EQ(*half, "HALF-20260310-0915-2");
  EXPECT_FALSE(fs::exists(dir / "HALF-20260310-0915.txt"));
  first->releaseUnwritten(*half, exts);
  EXPECT_FALSE(fs::exists(dir / (*half + ".txt"))) << "an unwritten claim is given back";
}

TEST_F(ReportFolderTest, WrittenWholeWithTheUsersUmaskNothingLeftBeside) {
  auto folder = ReportFolder::open(dir);
  ASSERT_TRUE(folder) << folder.error().text();
  for (const mode_t mask : {mode_t{077}, mode_t{022}}) {
    SCOPED_TRACE(mask);
    fs::remove_all(dir);
    fs::create_directories(dir);
    const mode_t old = ::umask(mask);
    auto stem = folder->claim("SER-20260310-0915", {".txt"});
    auto path = folder->write(*stem + ".txt", "report\n");
    ::umask(old);
    ASSERT_TRUE(path) << path.error().text();
    std::ifstream in(*path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "report\n");
    struct stat st {};
    ASSERT_EQ(::stat(path->c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask);
    std::vector<fs::path> entries(fs::directory_iterator(dir), {});
    EXPECT_EQ(entries, std::vector<fs::path>{*path});
  }
}

TEST_F(ReportFolderTest, RefusesWhatIsNoWritableFolder) {
  std::ofstream(dir / "a-file") << "x";
  struct Case {
    const char* name;
    fs::path path;
    const char* error;
  };
  // A path below a regular file is reported as missing, not as "Not a directory".
  const Case cases[] = {
      {"missing", dir / "missing", "No such file or directory"},
      {"a file", dir / "a-file", "Not a directory"},
      {"under a file", dir / "a-file" / "sub", "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto folder = ReportFolder::open(c.path);
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.error().text(), c.error);
  }
  // The check leaves nothing behind in a folder it accepts.
  ASSERT_TRUE(ReportFolder::open(dir));
  // The missing folder from the cases is absent here too, so open does not create what it cannot
  // find.
  std::vector<fs::path> entries(fs::directory_iterator(dir), {});
  EXPECT_EQ(entries, std::vector<fs::path>{dir / "a-file"});
}

}  // namespace
}  // namespace velkaro::cli
