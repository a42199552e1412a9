#include "gui/export_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>

#include <filesystem>
#include <fstream>

namespace velkaro::gui {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inspect::Report reportAt(int hour, int minute, std::string serial) {
  ::setenv("TZ", "Europe/Berlin", 1);
  ::tzset();
  std::tm local{};
  local.tm_year = 2026 - 1900;
  local.tm_mon = 2;
  local.tm_mday = 10;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_isdst = -1;
  inspect::Report r;
  r.Lang = "en";
  r.Time = std::chrono::system_clock::from_time_t(std::mktime(&local));
  r.Summary.Serial = std::move(serial);
  return r;
}

TEST(ExportFile, ProposedNameUsesLocalTimeAndSerial) {
  EXPECT_EQ(proposedFileName(reportAt(9, 15, "")), "inspection-report-20260310-0915.txt");
  EXPECT_EQ(proposedFileName(reportAt(23, 5, "F2LXK0ABCD")),
            "inspection-report-F2LXK0ABCD-20260310-2305.txt");
}

TEST(ExportFile, OnlyTheNamesExtensionChoosesJSON) {
  struct Case {
    const char* path;
    bool json;
  } cases[] = {
      {"/tmp/r.json", true},    {"/tmp/r.JSON", true},      {"C:\\x\\r.Json", true},
      {"/tmp/r.txt", false},    {"/tmp/r", false},          {"/tmp/x.json/r", false},
      {"C:\\a.json\\r", false}, {"/tmp/r.json.txt", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(wantsJSON(c.path), c.json);
  }
}

class WriteReplacing : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("velkaro-export-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(WriteReplacing, ReplacesTheFileReadableByAll) {
  fs::path target = dir / "r.txt";
  std::ofstream(target) << "old contents that are longer";
  ::umask(077);
  ASSERT_TRUE(writeReplacing(target.string(), "new"));
  ::umask(022);
  EXPECT_EQ(readAll(target), "new");
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(WriteReplacing, FailedWriteKeepsTheOldFile) {
  fs::path target = dir / "r.txt";
  std::ofstream(target) << "old";
  // A folder where the new file would be written beside the target fails even for root.
  fs::create_directory(dir / "r.txt.velkaro-partial");
  auto written = writeReplacing(target.string(), "new");
  ASSERT_FALSE(written);
  EXPECT_NE(written.error().text().find("Is a directory"), std::string::npos);
  EXPECT_EQ(readAll(target), "old");
}

TEST_F(WriteReplacing, MissingFolderFails) {
  auto written = writeReplacing((dir / "none" / "r.txt").string(), "new");
  ASSERT_FALSE(written);
  EXPECT_NE(written.error().text().find("No such file"), std::string::npos);
}

}  // namespace
}  // namespace velkaro::gui
