// The SQLite store against real files in temporary folders: what a user's disk can hold (a
// damaged file, a folder without write access, a file from a newer program) and several
// processes storing at once.
#include "history/sqlite_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "history/open_store.h"
#include "store_cases.h"

namespace velkaro::history {
namespace {

namespace fs = std::filesystem;

// Marks an existing history file as another program's, or a newer one's, would.
void setPragma(const fs::path& file, const std::string& pragma) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, ("PRAGMA " + pragma).c_str(), nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

class SqliteStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("velkaro-history-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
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
    // Root writes into any folder; the case before covers the same failure path then.
    if (std::string_view(c.name) == "folder without write access" && ::geteuid() == 0) continue;
    const fs::path dir = folder / c.name;
    fs::create_directories(dir);
    const fs::path file = c.prepare(dir);
    const auto before = fs::exists(file) ? fs::file_size(file) : 0;
    auto store = SqliteStore::open(file);
    ASSERT_FALSE(store);
    EXPECT_NE(store.error().text().find(c.says), std::string::npos) << store.error().text();
    EXPECT_EQ(fs::exists(file) ? fs::file_size(file) : 0, before);
  }
}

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

TEST(HistoryLocation, FromTheEnvironment) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    Location::Kind kind;
    std::string where;  // file or URL; empty for an error
  };
  const Case cases[] = {
      {"XDG data folder",
       {{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/home/u"}},
       Location::Kind::File,
       "/x/data/velkaro/history.sqlite3"},
      {"relative XDG ignored",
       {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/u"}},
       Location::Kind::File,
       "/home/u/.local/share/velkaro/history.sqlite3"},
      {"home",
       {{"HOME", "/home/u"}},
       Location::Kind::File,
       "/home/u/.local/share/velkaro/history.sqlite3"},
      {"override path",
       {{"VELKARO_HISTORY", "/tmp/h.db"}, {"HOME", "/home/u"}},
       Location::Kind::File,
       "/tmp/h.db"},
      {"off", {{"VELKARO_HISTORY", "off"}}, Location::Kind::Off, ""},
      {"postgres",
       {{"VELKARO_HISTORY", "postgresql://shop@db/velkaro"}},
       Location::Kind::Postgres,
       "postgresql://shop@db/velkaro"},
      {"nowhere", {}, Location::Kind::Off, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto got = historyLocation([&](std::string_view name) -> std::optional<std::string> {
      auto it = c.env.find(std::string(name));
      return it == c.env.end() ? std::nullopt : std::optional(it->second);
    });
    if (std::string_view(c.name) == "nowhere") {
      EXPECT_FALSE(got);
      continue;
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(got->kind, c.kind);
    EXPECT_EQ(got->kind == Location::Kind::Postgres ? got->url : got->file.string(), c.where);
  }
}

}  // namespace
}  // namespace velkaro::history
