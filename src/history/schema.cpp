#include "history/schema.h"

#include <fmt/format.h>

#include "history/store.h"

namespace velkaro::history {

std::vector<std::vector<std::string>> migrations(Engine engine) {
  const bool pg = engine == Engine::PostgreSQL;
  // Times are milliseconds since 1970 in UTC: sorting and ranges need no time-zone rules.
  const std::string table = fmt::format(
      "CREATE TABLE inspections ("
      "id {},"
      "time_ms BIGINT NOT NULL,"
      "udid TEXT NOT NULL,"
      "serial TEXT NOT NULL,"
      "imei TEXT NOT NULL,"
      "imei2 TEXT NOT NULL,"
      "device_name TEXT NOT NULL,"
      "model TEXT NOT NULL,"
      "ios TEXT NOT NULL,"
      "verdict INTEGER NOT NULL,"
      "verdict_text TEXT NOT NULL,"
      "first_issue TEXT NOT NULL,"
      "lang TEXT NOT NULL,"
      "report_size BIGINT NOT NULL,"
      "report {} NOT NULL)",
      pg ? "BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY" : "INTEGER PRIMARY KEY AUTOINCREMENT",
      pg ? "BYTEA" : "BLOB");
  std::vector<std::vector<std::string>> steps = {{
      table,
      "CREATE INDEX inspections_time ON inspections (time_ms)",
      "CREATE INDEX inspections_udid ON inspections (udid, time_ms)",
      "CREATE INDEX inspections_serial ON inspections (serial, time_ms)",
      "CREATE INDEX inspections_imei ON inspections (imei)",
      "CREATE INDEX inspections_imei2 ON inspections (imei2)",
  }};
  static_assert(kSchemaVersion == 1, "a new schema version needs its migration step here");
  return steps;
}

}  // namespace velkaro::history
