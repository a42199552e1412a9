// The small platform layer: file names in UTF-8 and the calendar conversions.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/file_name.h"
#include "base/local_time.h"

namespace velkaro {
namespace {

// A user folder outside every ANSI code page must survive the way from UTF-8 to the file.
TEST(FileName, NonAsciiFolderRoundTrips) {
  namespace fs = std::filesystem;
  const std::string folder =
      utf8Name(fs::temp_directory_path()) + "/velkaro Jürgen 张伟 " + std::to_string(std::rand());
  const fs::path dir = pathFromUtf8(folder);
  fs::create_directories(dir);
  const fs::path file = pathFromUtf8(folder + "/dump.plist");
  EXPECT_EQ(utf8Name(file), folder + "/dump.plist");
  {
    std::FILE* f = openFile(file, "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("a\nb", f);
    std::fclose(f);
  }
  std::FILE* f = openFile(file, "rb");
  ASSERT_NE(f, nullptr);
  char buf[8] = {};
  // Binary mode on both systems: no "\r" added.
  EXPECT_EQ(std::fread(buf, 1, sizeof buf, f), 3U);
  std::fclose(f);
  EXPECT_STREQ(buf, "a\nb");
  EXPECT_TRUE(fs::exists(dir / u8"dump.plist"));
  fs::remove_all(dir);
}

TEST(LocalTime, UtcConversionsAreInverse) {
  for (std::time_t t : {std::time_t{0}, std::time_t{951782400} /* 2000-02-29 */,
                        std::time_t{4102444799} /* 2099-12-31 23:59:59 */}) {
    auto tm = utcCalendar(t);
    ASSERT_TRUE(tm);
    EXPECT_EQ(fromUtcCalendar(*tm), t);
  }
  auto leap = utcCalendar(951782400);
  EXPECT_EQ(leap->tm_mon, 1);
  EXPECT_EQ(leap->tm_mday, 29);
}

TEST(LocalTime, OffsetMatchesTheLocalCalendar) {
  const std::time_t now = std::time(nullptr);
  const long offset = localUtcOffset(now);
  EXPECT_LE(std::abs(offset), 14 * 3600);
  auto local = localCalendar(now);
  ASSERT_TRUE(local);
  local->tm_isdst = 0;
  EXPECT_EQ(fromUtcCalendar(*local) - now, offset);
}

}  // namespace
}  // namespace velkaro
