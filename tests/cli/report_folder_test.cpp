// The batch's report folder: names a tampered phone cannot steer, names two phones never share,
// files that appear whole with rw-r--r--, and a folder refused before any phone is touched.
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
  // Only the .json file exists, yet the whole stem is skipped, because a report's files must share
  // one stem.
  EXPECT_EQ(folder->claim("SER-20260310-0915", exts), "SER-20260310-0915-2");
  // The test wrote nothing under -2, so a claimed name counts as taken even before its files
  // exist.
  EXPECT_EQ(folder->claim("SER-20260310-0915", exts), "SER-20260310-0915-3");
  EXPECT_EQ(folder->claim("OTHER-20260310-0915", exts), "OTHER-20260310-0915");

  // Clones finishing at the same moment on their own workers.
  std::vector<std::string> got(8);
  {
    // The threads join when this scope ends, so all results are in before they are compared. Each
    // worker writes only its own element.
    std::vector<std::jthread> workers;
    for (std::size_t i = 0; i < got.size(); ++i)
      workers.emplace_back([&, i] { got[i] = folder->claim("CLONE-20260310-0915", exts); });
  }
  // unique finds only neighbouring duplicates, hence the sort.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(std::unique(got.begin(), got.end()), got.end());
}

TEST_F(ReportFolderTest, WrittenWholeReadableByAllNothingLeftBeside) {
  auto folder = ReportFolder::open(dir);
  ASSERT_TRUE(folder) << folder.error().text();
  // This mask would reduce a new file to 0600, so the 0644 expected below shows that the mode does
  // not depend on the user's umask. It is restored before the assertions, which may leave the test
  // early.
  const mode_t old = ::umask(077);
  auto path = folder->write("SER-20260310-0915.txt", "report\n");
  ::umask(old);
  ASSERT_TRUE(path) << path.error().text();
  EXPECT_EQ(*path, dir / "SER-20260310-0915.txt");
  std::ifstream in(*path);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "report\n");
  struct stat st {};
  ASSERT_EQ(::stat(path->c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  // Exactly one entry means no temporary file remains next to the report.
  std::vector<fs::path> entries(fs::directory_iterator(dir), {});
  EXPECT_EQ(entries, std::vector<fs::path>{*path});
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
