// PostgresStore: the history in a PostgreSQL database that several stations of one business
// share, through libpq. The same schema and migrations as the SQLite file.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "history/store.h"

struct pg_conn;
struct pg_cancel;

namespace velkaro::history {

class PostgresStore : public Store {
 public:
  // A table another session holds locked (a migration, VACUUM FULL, a stuck client) costs a
  // station one error after this long, never a run that does not end: about SQLite's wait.
  static constexpr std::chrono::milliseconds kTimeLimit{15000};

  // Connects (at most 5 seconds unless the setting says otherwise) and migrates the schema;
  // a newer schema is an error. Every statement of the session, and every lock it waits for,
  // ends after `timeLimit` unless the setting chooses its own.
  static Result<std::unique_ptr<PostgresStore>> open(
      const std::string& setting, std::chrono::milliseconds timeLimit = kTimeLimit);
  ~PostgresStore() override;

  Result<std::int64_t> add(const Inspection& inspection) override;
  Result<std::vector<Inspection>> list(const Filter& filter, std::size_t limit,
                                       bool reports) override;
  Result<std::optional<Inspection>> get(std::int64_t id) override;
  Result<std::int64_t> clear(const Filter& filter) override;
  void interrupt() override;
  std::string where() const override;

 private:
  PostgresStore(pg_conn* conn, std::string setting) : conn(conn), setting(std::move(setting)) {}
  Result<void> migrate();
  // An error once interrupt() was called: a statement started afterwards would not be cancelled.
  Result<void> notInterrupted() const;

  pg_conn* conn;
  pg_cancel* cancel = nullptr;  // made once: PQcancel is safe from any thread, PQgetCancel is not
  std::string setting;          // as given, password and all: never shown as it is
  std::atomic<bool> interrupted{false};
};

}  // namespace velkaro::history
