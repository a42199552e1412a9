#include "history/postgres_store.h"

#include <fmt/format.h>
#include <libpq-fe.h>

#include <charconv>
#include <cstdlib>
#include <memory>

#include "history/column_text.h"
#include "history/compress.h"
#include "history/connection_setting.h"
#include "history/schema.h"
#include "history/select.h"

namespace velkaro::history {
namespace {

// Serialises migrations of several stations that start at once (an arbitrary constant: "Vklr").
constexpr std::int64_t kMigrationLock = 0x566b6c72;

using ResultPtr = std::unique_ptr<PGresult, decltype(&PQclear)>;

// A message may quote the setting it was given, so passwords are taken out.
std::string message(pg_conn* conn, std::string_view setting) {
  return withoutPassword(PQerrorMessage(conn), setting);
}

// A station whose server is down must not hold up the report for long.
std::string withConnectTimeout(std::string setting) {
  if (setting.find("connect_timeout") != std::string::npos) return setting;
  if (!setting.starts_with("postgres")) return setting + " connect_timeout=5";
  return setting + (setting.find('?') == std::string::npos ? "?" : "&") + "connect_timeout=5";
}

// One parameter list for PQexecParams: texts, or one binary blob.
struct Params {
  std::vector<std::string> values;
  std::vector<int> formats;
  void text(std::string v) {
    values.push_back(std::move(v));
    formats.push_back(0);
  }
  void binary(std::string v) {
    values.push_back(std::move(v));
    formats.push_back(1);
  }
};

std::int64_t toInt(const char* s) {
  std::int64_t v = 0;
  std::from_chars(s, s + std::char_traits<char>::length(s), v);
  return v;
}

}  // namespace

class PgQuery {
 public:
  static Result<ResultPtr> run(pg_conn* conn, std::string_view setting, const std::string& sql,
                               const Params& p, std::string_view what) {
    std::vector<const char*> values;
    std::vector<int> lengths;
    for (const auto& v : p.values) {
      values.push_back(v.data());
      lengths.push_back(static_cast<int>(v.size()));
    }
    ResultPtr r(PQexecParams(conn, sql.c_str(), static_cast<int>(values.size()), nullptr,
                             values.data(), lengths.data(), p.formats.data(), 0),
                &PQclear);
    const auto status = PQresultStatus(r.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
      return fail(fmt::format("history: {}: {}", what, message(conn, setting)));
    return r;
  }
};

namespace {

Result<void> exec(pg_conn* conn, std::string_view setting, const std::string& sql,
                  std::string_view what) {
  VK_TRY(PgQuery::run(conn, setting, sql, {}, what));
  return {};
}

Result<Inspection> rowOf(PGresult* r, int row, bool reports) {
  auto col = [&](int c) { return std::string(PQgetvalue(r, row, c)); };
  Inspection i;
  i.id = toInt(PQgetvalue(r, row, 0));
  i.timeMs = toInt(PQgetvalue(r, row, 1));
  i.udid = col(2);
  i.serial = col(3);
  i.imei = col(4);
  i.imei2 = col(5);
  i.deviceName = col(6);
  i.model = col(7);
  i.ios = col(8);
  i.verdict = static_cast<inspect::Status>(toInt(PQgetvalue(r, row, 9)));
  i.verdictText = col(10);
  i.firstIssue = col(11);
  i.lang = col(12);
  if (reports) {
    std::size_t n = 0;
    unsigned char* blob =
        PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(r, row, 14)), &n);
    if (!blob) return fail("history: a stored report is damaged");
    std::string compressed(reinterpret_cast<const char*>(blob), n);
    PQfreemem(blob);
    VK_ASSIGN_OR_RETURN(
        i.report, decompress(compressed, static_cast<std::size_t>(toInt(PQgetvalue(r, row, 13)))));
  }
  return i;
}

}  // namespace

Result<std::unique_ptr<PostgresStore>> PostgresStore::open(const std::string& url,
                                                           std::chrono::milliseconds timeLimit) {
  pg_conn* conn = PQconnectdb(withConnectTimeout(settingForClient(url)).c_str());
  std::unique_ptr<PostgresStore> store(new PostgresStore(conn, url));
  if (!conn || PQstatus(conn) != CONNECTION_OK)
    return fail(fmt::format("history: cannot reach {}: {}", store->where(),
                            conn ? message(conn, url) : "out of memory"));
  store->cancel = PQgetCancel(conn);
  // Notices (such as "relation already exists, skipping") are no concern of the user's.
  PQsetNoticeProcessor(
      conn, [](void*, const char*) {}, nullptr);
  // For the whole session, so every statement has them; a setting that chooses its own (through
  // libpq's options) keeps it.
  for (const char* limit : {"statement_timeout", "lock_timeout"})
    if (url.find(limit) == std::string::npos)
      VK_TRY(exec(conn, url, fmt::format("SET {} = {}", limit, timeLimit.count()), "open"));
  VK_TRY(store->migrate());
  return store;
}

PostgresStore::~PostgresStore() {
  if (cancel) PQfreeCancel(cancel);
  PQfinish(conn);
}

// The server ends the running statement with an error, and no later call starts one.
void PostgresStore::interrupt() {
  interrupted = true;
  if (!cancel) return;
  char why[256];
  PQcancel(cancel, why, sizeof why);
}

Result<void> PostgresStore::notInterrupted() const {
  if (interrupted) return fail("history: interrupted");
  return {};
}

std::string PostgresStore::where() const { return shownSetting(setting); }

Result<void> PostgresStore::migrate() {
  const auto steps = migrations(Engine::PostgreSQL);
  const auto known = static_cast<std::int64_t>(steps.size());
  // A look first: a schema that is up to date needs nothing but reading, so a station's role
  // needs no right to make tables (only the owner does, when the schema is behind).
  const auto readVersion = [&]() -> Result<std::int64_t> {
    VK_ASSIGN_OR_RETURN(ResultPtr r,
                        PgQuery::run(conn, setting,
                                     "SELECT CASE WHEN to_regclass('velkaro_schema') IS NULL "
                                     "THEN NULL ELSE 0 END",
                                     {}, "migrate"));
    if (PQgetisnull(r.get(), 0, 0)) return 0;
    VK_ASSIGN_OR_RETURN(
        r, PgQuery::run(conn, setting, "SELECT max(version) FROM velkaro_schema", {}, "migrate"));
    return PQgetisnull(r.get(), 0, 0) ? 0 : toInt(PQgetvalue(r.get(), 0, 0));
  };
  VK_ASSIGN_OR_RETURN(const std::int64_t seen, readVersion());
  if (seen > known)
    return fail(
        fmt::format("history: {} was written by a newer Velkaro (schema {}; this one knows {})",
                    where(), seen, known));
  if (seen == known) return {};
  VK_TRY(exec(conn, setting, "BEGIN", "migrate"));
  struct Rollback {
    pg_conn* conn;
    bool done = false;
    ~Rollback() {
      if (!done) PQclear(PQexec(conn, "ROLLBACK"));
    }
  } rollback{conn};
  VK_TRY(exec(conn, setting, fmt::format("SELECT pg_advisory_xact_lock({})", kMigrationLock),
              "migrate"));
  VK_TRY(exec(conn, setting, "CREATE TABLE IF NOT EXISTS velkaro_schema (version INTEGER NOT NULL)",
              "migrate"));
  VK_ASSIGN_OR_RETURN(
      ResultPtr r,
      PgQuery::run(conn, setting, "SELECT max(version) FROM velkaro_schema", {}, "migrate"));
  const std::int64_t version = PQgetisnull(r.get(), 0, 0) ? 0 : toInt(PQgetvalue(r.get(), 0, 0));
  if (version > known)
    return fail(
        fmt::format("history: {} was written by a newer Velkaro (schema {}; this one knows {})",
                    where(), version, known));
  for (auto v = version; v < known; ++v)
    for (const std::string& sql : steps[static_cast<std::size_t>(v)])
      VK_TRY(exec(conn, setting, sql, "migrate"));
  if (version < known) {
    VK_TRY(exec(conn, setting, "DELETE FROM velkaro_schema", "migrate"));
    VK_TRY(exec(conn, setting, fmt::format("INSERT INTO velkaro_schema VALUES ({})", known),
                "migrate"));
  }
  VK_TRY(exec(conn, setting, "COMMIT", "migrate"));
  rollback.done = true;
  return {};
}

Result<std::int64_t> PostgresStore::add(const Inspection& i) {
  VK_TRY(notInterrupted());
  VK_TRY(storable(i.report));
  Params p;
  p.text(std::to_string(i.timeMs));
  for (const std::string* s :
       {&i.udid, &i.serial, &i.imei, &i.imei2, &i.deviceName, &i.model, &i.ios})
    p.text(columnText(*s));
  p.text(std::to_string(static_cast<int>(i.verdict)));
  p.text(columnText(i.verdictText));
  p.text(columnText(i.firstIssue));
  p.text(columnText(i.lang));
  p.text(std::to_string(i.report.size()));
  p.binary(compress(i.report));
  // One statement is one transaction: the row is there whole or not at all.
  VK_ASSIGN_OR_RETURN(
      ResultPtr r,
      PgQuery::run(conn, setting,
                   "INSERT INTO inspections (time_ms, udid, serial, imei, imei2, device_name, "
                   "model, ios, verdict, verdict_text, first_issue, lang, report_size, report) "
                   "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14) "
                   "RETURNING id",
                   p, "store an inspection"));
  return toInt(PQgetvalue(r.get(), 0, 0));
}

Result<std::vector<Inspection>> PostgresStore::list(const Filter& asked, std::size_t limit,
                                                    bool reports) {
  VK_TRY(notInterrupted());
  const Filter filter = columnFilter(asked);
  Params p;
  std::string udidParam = "$1", serialParam = "$2";
  // PostgreSQL wants every numbered parameter used, so only the filter's own are sent.
  if (!filter.udid.empty() && !filter.serial.empty()) {
    p.text(filter.udid);
    p.text(filter.serial);
  } else if (!filter.udid.empty()) {
    p.text(filter.udid);
  } else if (!filter.serial.empty()) {
    p.text(filter.serial);
    serialParam = "$1";
  }
  std::string tail;
  if (limit > 0) tail = fmt::format("LIMIT {}", limit);
  VK_ASSIGN_OR_RETURN(
      ResultPtr r,
      PgQuery::run(conn, setting, selectSql(filter, reports, tail, udidParam, serialParam), p,
                   "read the history"));
  std::vector<Inspection> rows;
  for (int row = 0; row < PQntuples(r.get()); ++row) {
    VK_ASSIGN_OR_RETURN(Inspection i, rowOf(r.get(), row, reports));
    rows.push_back(std::move(i));
  }
  return rows;
}

Result<std::optional<Inspection>> PostgresStore::get(std::int64_t id) {
  VK_TRY(notInterrupted());
  Params p;
  p.text(std::to_string(id));
  VK_ASSIGN_OR_RETURN(
      ResultPtr r,
      PgQuery::run(conn, setting, fmt::format("SELECT {} FROM inspections WHERE id = $1", kColumns),
                   p, "read the history"));
  if (PQntuples(r.get()) == 0) return std::optional<Inspection>();
  VK_ASSIGN_OR_RETURN(Inspection i, rowOf(r.get(), 0, true));
  return std::optional<Inspection>(std::move(i));
}

Result<std::int64_t> PostgresStore::clear(const Filter& asked) {
  VK_TRY(notInterrupted());
  const Filter filter = columnFilter(asked);
  Params p;
  std::string serialParam = "$2";
  if (!filter.udid.empty()) p.text(filter.udid);
  if (!filter.serial.empty()) p.text(filter.serial);
  if (filter.udid.empty()) serialParam = "$1";
  VK_ASSIGN_OR_RETURN(
      ResultPtr r,
      PgQuery::run(conn, setting, "DELETE FROM inspections" + whereSql(filter, "$1", serialParam),
                   p, "clear the history"));
  return toInt(PQcmdTuples(r.get()));
}

}  // namespace velkaro::history
