// SqliteStore: the history in one SQLite file, in WAL mode with a busy timeout, so the window, a
// command-line run and a batch of phones store at the same time without "database is locked".
#pragma once

#include <filesystem>
#include <memory>

#include "history/store.h"

struct sqlite3;

namespace velkaro::history {

class SqliteStore : public Store {
 public:
  // Creates the folder and the file when they are missing and migrates the schema. A file that
  // is no SQLite database, belongs to another program or has a newer schema is an error, and
  // nothing in it is changed.
  static Result<std::unique_ptr<SqliteStore>> open(const std::filesystem::path& file);
  ~SqliteStore() override;

  Result<std::int64_t> add(const Inspection& inspection) override;
  Result<std::vector<Inspection>> list(const Filter& filter, std::size_t limit,
                                       bool reports) override;
  Result<std::optional<Inspection>> get(std::int64_t id) override;
  Result<std::int64_t> clear(const Filter& filter) override;
  std::string where() const override;

 private:
  SqliteStore(sqlite3* db, std::filesystem::path file) : db(db), file(std::move(file)) {}
  Result<void> migrate();

  sqlite3* db;
  std::filesystem::path file;
};

}  // namespace velkaro::history
