// PostgresStore: the history in a PostgreSQL database that several stations of one business
// share, through libpq. The same schema and migrations as the SQLite file.
#pragma once

#include <memory>
#include <string>

#include "history/store.h"

struct pg_conn;

namespace velkaro::history {

class PostgresStore : public Store {
 public:
  // Connects (at most 5 seconds unless the setting says otherwise) and migrates the schema;
  // a newer schema is an error.
  static Result<std::unique_ptr<PostgresStore>> open(const std::string& setting);
  ~PostgresStore() override;

  Result<std::int64_t> add(const Inspection& inspection) override;
  Result<std::vector<Inspection>> list(const Filter& filter, std::size_t limit,
                                       bool reports) override;
  Result<std::optional<Inspection>> get(std::int64_t id) override;
  Result<std::int64_t> clear(const Filter& filter) override;
  std::string where() const override;

 private:
  PostgresStore(pg_conn* conn, std::string setting) : conn(conn), setting(std::move(setting)) {}
  Result<void> migrate();

  pg_conn* conn;
  std::string setting;  // as given, password and all: never shown as it is
};

}  // namespace velkaro::history
