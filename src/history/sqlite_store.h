// SqliteStore: the history in one SQLite file, in WAL mode with a busy timeout, so the window, a
// command-line run and a batch of phones store at the same time without "database is locked".
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>

#include "history/store.h"

struct sqlite3;

namespace velkaro::history {

class SqliteStore : public Store {
 public:
  // How long a statement waits for another process's lock: long enough for eight phones of a
  // batch and the window to take turns; a write takes milliseconds.
  static constexpr std::chrono::milliseconds kBusyTime{10000};

  // Creates the folder and the file when they are missing and migrates the schema. A file that
  // is no SQLite database, belongs to another program or has a newer schema is an error, and
  // nothing in it is changed. For reading, an existing file whose schema is current is opened
  // read-only, so a file or disk the user may only read can be listed.
  static Result<std::unique_ptr<SqliteStore>> open(const std::filesystem::path& file,
                                                   Access access = Access::Write);
  ~SqliteStore() override;

  Result<std::int64_t> add(const Inspection& inspection) override;
  Result<std::vector<Inspection>> list(const Filter& filter, std::size_t limit,
                                       bool reports) override;
  Result<std::optional<Inspection>> get(std::int64_t id) override;
  Result<std::int64_t> clear(const Filter& filter) override;
  void interrupt() override;
  std::string where() const override;

 private:
  SqliteStore(sqlite3* db, std::filesystem::path file) : db(db), file(std::move(file)) {}
  // None when the file's schema is behind, which only opening it for writing mends.
  static Result<std::unique_ptr<SqliteStore>> openForReading(const std::filesystem::path& file);
  // The file's schema version; an error for another program's file or a newer schema. Reads
  // only.
  Result<std::int64_t> schemaVersion();
  Result<void> migrate();
  // SQLite's own busy wait sleeps through sqlite3_interrupt; this one looks at `interrupted`
  // between short sleeps.
  static int waitWhileBusy(void* self, int count);

  sqlite3* db;
  std::filesystem::path file;
  std::atomic<bool> interrupted{false};
  std::chrono::steady_clock::time_point busySince;  // touched by the waiting thread only
};

}  // namespace velkaro::history
