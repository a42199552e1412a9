// The SQLite store against real files in temporary folders: what a user's disk can hold (a
// damaged file, a folder without write access, a file from a newer program) and several
// processes storing at once.
#include "history/sqlite_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "base/file_name.h"
#include "store_cases.h"

namespace velkaro::history {
namespace {

namespace fs = std::filesystem;

// Marks an existing history file as another program's, or a newer one's, would.
void setPragma(const fs::path& file, const std::string& pragma) {
  sqlite3* db = nullptr;
  sqlite3_open(utf8Name(file).c_str(), &db);
  sqlite3_exec(db, ("PRAGMA " + pragma).c_str(), nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SqliteStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A name outside every ANSI code page: SQLite must open the file by its UTF-8 name.
    folder = fs::temp_directory_path() /
             pathFromUtf8("velkaro-history Jürgen 张伟 " + std::to_string(std::random_device()()) +
                          "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override {
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(folder);
  }
  fs::path folder;
};

TEST_F(SqliteStoreTest, KeepsListsComparesAndClears) {
  auto store = SqliteStore::open(folder / "sub" / "history.sqlite3");
  ASSERT_TRUE(store) << store.error().text();
  storeBehaves(**store);
  storeKeepsTheSameBytes(**store);
}

TEST_F(SqliteStoreTest, RefusesWhatItCannotUseAndChangesNothing) {
  struct Case {
    const char* name;
    std::function<fs::path(const fs::path&)> prepare;  // gives the history file
    const char* says;
  };
  const Case cases[] = {
      {"damaged file",
       [](const fs::path& dir) {
         std::ofstream(dir / "h.sqlite3") << std::string(8192, 'x');
         return dir / "h.sqlite3";
       },
       "not a database"},
      {"another program's database",
       [](const fs::path& dir) {
         SqliteStore::open(dir / "h.sqlite3")->reset();
         setPragma(dir / "h.sqlite3", "application_id=7");
         return dir / "h.sqlite3";
       },
       "another program"},
      // Its journal mode is its own: switching it to WAL would rewrite the file's header.
      {"another program's database with a rollback journal",
       [](const fs::path& dir) {
         setPragma(dir / "h.sqlite3", "application_id=7");
         setPragma(dir / "h.sqlite3", "journal_mode=DELETE; CREATE TABLE notes (x)");
         return dir / "h.sqlite3";
       },
       "another program"},
      {"another program's database that has no mark",
       [](const fs::path& dir) {
         setPragma(dir / "h.sqlite3", "journal_mode=DELETE; CREATE TABLE notes (x)");
         return dir / "h.sqlite3";
       },
       "another program"},
      {"newer schema",
       [](const fs::path& dir) {
         SqliteStore::open(dir / "h.sqlite3")->reset();
         setPragma(dir / "h.sqlite3", "user_version=9");
         return dir / "h.sqlite3";
       },
       "newer Velkaro (schema 9; this one knows 1)"},
      {"folder that is a file",
       [](const fs::path& dir) {
         std::ofstream(dir / "f") << "x";
         return dir / "f" / "h.sqlite3";
       },
       "cannot make the folder"},
      {"folder without write access",
       [](const fs::path& dir) {
         fs::create_directories(dir / "ro");
         fs::permissions(dir / "ro", fs::perms::owner_read | fs::perms::owner_exec);
         return dir / "ro" / "h.sqlite3";
       },
       "unable to open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Root writes into any folder, and a Windows folder's read-only flag keeps no file out; the
    // case before covers the same failure path then.
#ifdef _WIN32
    if (std::string_view(c.name) == "folder without write access") continue;
#else
    if (std::string_view(c.name) == "folder without write access" && ::geteuid() == 0) continue;
#endif
    const fs::path dir = folder / c.name;
    fs::create_directories(dir);
    const fs::path file = c.prepare(dir);
    const std::string before = contents(file);
    for (Access access : {Access::Write, Access::Read}) {
      auto store = SqliteStore::open(file, access);
      ASSERT_FALSE(store);
      EXPECT_NE(store.error().text().find(c.says), std::string::npos) << store.error().text();
      EXPECT_EQ(contents(file), before) << "the file was changed";
    }
  }
}

// Another process holds the file's write lock (a batch storing, a stuck program): a window that
// closes ends the wait at once rather than after the busy time.
TEST_F(SqliteStoreTest, InterruptEndsTheWaitForALockedFile) {
  const fs::path file = folder / "h.sqlite3";
  auto store = SqliteStore::open(file);
  ASSERT_TRUE(store) << store.error().text();
  sqlite3* locker = nullptr;
  ASSERT_EQ(sqlite3_open(utf8Name(file).c_str(), &locker), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(locker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const auto asked = std::chrono::steady_clock::now();
  std::jthread closing([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    (*store)->interrupt();
  });
  EXPECT_FALSE((*store)->add(sampleInspection("L", 1)));
  closing.join();
  // Once interrupted, a store starts no new wait either.
  EXPECT_FALSE((*store)->clear({}));
  EXPECT_LT(std::chrono::steady_clock::now() - asked, SqliteStore::kBusyTime / 3);
  sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(locker);
}

// Windows has no fork: scripts/windows_test.sh runs two programs storing at once there.
#ifndef _WIN32
TEST_F(SqliteStoreTest, ProcessesStoringAtOnceLoseNothing) {
  const fs::path file = folder / "h.sqlite3";
  constexpr int kProcesses = 8, kEach = 25;
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // Each child opens the file itself, the fresh file's schema included: as eight phones of
      // a batch or several windows and command lines do.
      auto store = SqliteStore::open(file);
      if (!store) {
        std::fprintf(stderr, "child %d: %s\n", p, store.error().text().c_str());
        ::_exit(2);
      }
      for (int i = 0; i < kEach; ++i)
        if (!(*store)->add(sampleInspection("UDID-" + std::to_string(p), i))) ::_exit(3);
      ::_exit(0);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  }
  auto store = SqliteStore::open(file);
  ASSERT_TRUE(store);
  auto all = (*store)->list({}, 0, false);
  ASSERT_TRUE(all);
  EXPECT_EQ(all->size(), static_cast<std::size_t>(kProcesses * kEach));
}
#endif

}  // namespace
}  // namespace velkaro::history
