// The one file write: whole files, the old one kept until the new one is complete, nothing left
// behind on failure, readable by everyone whatever the umask.
#include "base/write_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "base/file_name.h"

namespace velkaro {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class WriteFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // Tests run as parallel processes: each needs a folder of its own.
    dir = fs::temp_directory_path() / ("velkaro-write-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  long entries() const {
    return std::distance(fs::directory_iterator(dir), fs::directory_iterator());
  }
  fs::path dir;
};

TEST_F(WriteFile, CreatesOrReplacesTheWholeFile) {
  const std::string big(3 << 20, 'x');
  struct Case {
    const char* name;
    std::string before;  // empty: no file yet
    std::string bytes;
  } cases[] = {
      {"new file", "", "new"},
      {"shorter than the old one", "old contents that are longer", "new"},
      {"empty", "old", ""},
      {"several megabytes", "old", big},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path target = pathFromUtf8(utf8Name(dir) + "/Bericht 张伟.txt");
    fs::remove(target);
    if (!c.before.empty()) std::ofstream(target, std::ios::binary) << c.before;
    ASSERT_TRUE(writeFile(target, c.bytes));
    EXPECT_EQ(readAll(target), c.bytes);
    EXPECT_EQ(entries(), 1);
  }
}

#ifndef _WIN32
}  // namespace
}  // namespace velkaro
#include <sys/stat.h>
namespace velkaro {
namespace {
// As other programs make files: 0666 less the umask, whatever mode the file it replaces had.
TEST_F(WriteFile, TheUsersUmaskWhateverTheOldMode) {
  const fs::path target = dir / "r.txt";
  for (const mode_t mask : {mode_t{077}, mode_t{022}}) {
    SCOPED_TRACE(mask);
    std::ofstream(target) << "old";
    fs::permissions(target,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_write);
    const mode_t before = ::umask(mask);
    auto written = writeFile(target, "new");
    ::umask(before);
    ASSERT_TRUE(written) << written.error().text();
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              static_cast<fs::perms>(0666 & ~mask));
  }
}

TEST_F(WriteFile, ASecretIsTheOwnersAloneFromItsFirstByte) {
  const fs::path target = dir / "key.pem";
  std::ofstream(target) << "old";
  fs::permissions(target, fs::perms::all);
  // Nothing taken away by the umask: the mode must come from how the file was made.
  const mode_t before = ::umask(0);
  auto written = writePrivateFile(target, "secret");
  ::umask(before);
  ASSERT_TRUE(written) << written.error().text();
  EXPECT_EQ(readAll(target), "secret");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}
#else
}  // namespace
}  // namespace velkaro
#include <windows.h>
// After windows.h, which they need.
#include <aclapi.h>
#include <sddl.h>
namespace velkaro {
namespace {
TEST_F(WriteFile, ASecretIsTheUsersAloneByItsACL) {
  const fs::path target = dir / "key.pem";
  ASSERT_TRUE(writePrivateFile(target, "secret"));
  EXPECT_EQ(readAll(target), "secret");
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR sd = nullptr;
  ASSERT_EQ(::GetNamedSecurityInfoW(target.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                    nullptr, nullptr, &dacl, nullptr, &sd),
            static_cast<DWORD>(ERROR_SUCCESS));
  ASSERT_NE(dacl, nullptr);  // a null DACL would let everyone in
  HANDLE token = nullptr;
  ASSERT_TRUE(::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token));
  char buffer[256];
  DWORD size = 0;
  ASSERT_TRUE(::GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size));
  ::CloseHandle(token);
  PSID user = reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid;
  // Every entry that grants anything grants it to the user, or to the operating system itself
  // (Wine lists LocalSystem for every file; Windows' own DACL here holds the user alone).
  int granting = 0;
  for (DWORD i = 0; i < dacl->AceCount; ++i) {
    void* ace = nullptr;
    ASSERT_TRUE(::GetAce(dacl, i, &ace));
    if (static_cast<ACE_HEADER*>(ace)->AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
    auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
    if (allowed->Mask == 0) continue;
    PSID to = reinterpret_cast<PSID>(&allowed->SidStart);
    if (::IsWellKnownSid(to, WinLocalSystemSid)) continue;
    ++granting;
    LPSTR shown = nullptr;
    ::ConvertSidToStringSidA(to, &shown);
    EXPECT_TRUE(::EqualSid(to, user)) << "entry " << i << " grants access to " << shown;
    ::LocalFree(shown);
  }
  EXPECT_GE(granting, 1);
  ::LocalFree(sd);
}
#endif

TEST_F(WriteFile, FailureNamesTheFileAndLeavesNothing) {
  // A folder in the way fails the rename even for root; a missing folder fails the write.
  fs::create_directories(dir / "taken" / "inner");
  struct Case {
    const char* name;
    fs::path target;
    const char* prefix;
  } cases[] = {
      {"a folder of that name", dir / "taken", "replace "},
      {"missing folder", dir / "none" / "r.txt", "write "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto written = writeFile(c.target, "new");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().text().rfind(c.prefix + utf8Name(c.target) + ": ", 0), 0u)
        << written.error().text();
    EXPECT_EQ(entries(), 1);
    EXPECT_TRUE(fs::is_directory(dir / "taken" / "inner"));
  }
}

}  // namespace
}  // namespace velkaro
