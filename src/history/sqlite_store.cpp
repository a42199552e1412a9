#include "history/sqlite_store.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <chrono>
#include <system_error>
#include <thread>

#include "base/file_name.h"
#include "history/column_text.h"
#include "history/compress.h"
#include "history/schema.h"
#include "history/select.h"

namespace velkaro::history {
namespace {

// Marks the file as ours ("Vklr"), so that another program's database at the same path is
// never given our tables.
constexpr int kApplicationID = 0x566b6c72;

class Statement {
 public:
  Statement(sqlite3* db, const std::string& sql) : db(db) {
    rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr);
  }
  ~Statement() { sqlite3_finalize(stmt); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return rc == SQLITE_OK; }
  void bind(int i, std::string_view s) {
    sqlite3_bind_text(stmt, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
  }
  void bind(int i, std::int64_t v) { sqlite3_bind_int64(stmt, i, v); }
  void bindBlob(int i, std::string_view b) {
    sqlite3_bind_blob(stmt, i, b.data(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
  }
  // SQLITE_ROW or SQLITE_DONE; anything else is an error.
  int step() { return rc = sqlite3_step(stmt); }
  std::int64_t integer(int col) const { return sqlite3_column_int64(stmt, col); }
  std::string text(int col) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_blob(stmt, col));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt, col)))
             : std::string();
  }

 private:
  sqlite3* db;
  sqlite3_stmt* stmt = nullptr;
  int rc;
};

Error sqliteError(sqlite3* db, std::string_view what) {
  return Error(fmt::format("history: {}: {}", what, sqlite3_errmsg(db)));
}

Result<void> exec(sqlite3* db, const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    Error err(fmt::format("history: {}", message ? message : sqlite3_errmsg(db)));
    sqlite3_free(message);
    return fail(err);
  }
  return {};
}

// Switching a file to WAL needs the file to itself for a moment, and SQLite answers "database is
// locked" at once rather than waiting when other processes have it open: so it is tried again
// until the busy time-out. The mode is kept in the file, so this waits on a new file only.
Result<void> useWAL(sqlite3* db) {
  const auto until = std::chrono::steady_clock::now() + SqliteStore::kBusyTime;
  for (;;) {
    Statement s(db, "PRAGMA journal_mode=WAL");
    if (s.ok() && s.step() == SQLITE_ROW) return {};
    const int code = sqlite3_errcode(db) & 0xff;
    if ((code != SQLITE_BUSY && code != SQLITE_LOCKED) || std::chrono::steady_clock::now() > until)
      return fail(sqliteError(db, "journal_mode"));
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Rolls back whatever the transaction did unless it was committed.
class Transaction {
 public:
  explicit Transaction(sqlite3* db) : db(db) {}
  ~Transaction() {
    if (open) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  // IMMEDIATE takes the write lock at once: two writers never both read and then deadlock on
  // upgrading their locks, they wait in the busy handler.
  Result<void> begin() {
    VK_TRY(exec(db, "BEGIN IMMEDIATE"));
    open = true;
    return {};
  }
  Result<void> commit() {
    VK_TRY(exec(db, "COMMIT"));
    open = false;
    return {};
  }

 private:
  sqlite3* db;
  bool open = false;
};

Inspection rowOf(const Statement& s, bool reports) {
  Inspection i;
  i.id = s.integer(0);
  i.timeMs = s.integer(1);
  i.udid = s.text(2);
  i.serial = s.text(3);
  i.imei = s.text(4);
  i.imei2 = s.text(5);
  i.deviceName = s.text(6);
  i.model = s.text(7);
  i.ios = s.text(8);
  i.verdict = static_cast<inspect::Status>(s.integer(9));
  i.verdictText = s.text(10);
  i.firstIssue = s.text(11);
  i.lang = s.text(12);
  if (reports) i.report = s.text(14);  // compressed until the caller inflates it
  return i;
}

Result<Inspection> inflated(Inspection i, std::int64_t size) {
  VK_ASSIGN_OR_RETURN(i.report, decompress(i.report, static_cast<std::size_t>(size)));
  return i;
}

}  // namespace

namespace {

// A file name as an SQLite URI: the characters a URI gives meaning to are escaped.
std::string fileUri(const std::filesystem::path& file) {
  std::string out = "file:";
  for (char c : utf8Name(file)) {
    if (c == '%' || c == '?' || c == '#')
      out += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    else
      out.push_back(c == '\\' ? '/' : c);
  }
  return out;
}

}  // namespace

Result<std::unique_ptr<SqliteStore>> SqliteStore::open(const std::filesystem::path& file,
                                                       Access access) {
  std::error_code ec;
  // Reading never changes the file: a history on a read-only disk, or one the user may only
  // read, can be listed. Only a missing file or a schema that is behind is left to the writer.
  if (access == Access::Read && std::filesystem::exists(file, ec)) {
    VK_ASSIGN_OR_RETURN(auto read, openForReading(file));
    if (read) return read;
  }
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (ec)
    return fail(fmt::format("history: cannot make the folder {}: {}", utf8Name(file.parent_path()),
                            ec.message()));
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(utf8Name(file).c_str(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  std::unique_ptr<SqliteStore> store(new SqliteStore(db, file));
  if (rc != SQLITE_OK) return fail(sqliteError(db, utf8Name(file)));
  sqlite3_busy_handler(db, waitWhileBusy, store.get());
  // Another program's file is refused before anything, a journal mode included, is written.
  VK_TRY(store->schemaVersion());
  // WAL: readers never wait for the writer, and a crash mid-write leaves every committed
  // inspection in place. FULL syncs each commit, so a power cut loses no stored inspection.
  VK_TRY(useWAL(db));
  VK_TRY(exec(db, "PRAGMA synchronous=FULL"));
  VK_TRY(store->migrate());
  return store;
}

Result<std::unique_ptr<SqliteStore>> SqliteStore::openForReading(
    const std::filesystem::path& file) {
  // A WAL file in a folder the user may not write can be read only as immutable: SQLite cannot
  // make the shared-memory file beside it. Nobody who may write there can be writing then
  // either, short of another user with more rights.
  for (const bool immutable : {false, true}) {
    sqlite3* db = nullptr;
    const std::string name = immutable ? fileUri(file) + "?immutable=1" : utf8Name(file);
    const int rc =
        sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    std::unique_ptr<SqliteStore> store(new SqliteStore(db, file));
    if (rc != SQLITE_OK) return fail(sqliteError(db, utf8Name(file)));
    sqlite3_busy_handler(db, waitWhileBusy, store.get());
    auto version = store->schemaVersion();
    if (!version) {
      const int code = sqlite3_errcode(db) & 0xff;
      if (!immutable && (code == SQLITE_CANTOPEN || code == SQLITE_READONLY)) continue;
      return fail(version.error());
    }
    if (*version < static_cast<std::int64_t>(migrations(Engine::SQLite).size())) break;
    return store;
  }
  return std::unique_ptr<SqliteStore>();
}

SqliteStore::~SqliteStore() { sqlite3_close_v2(db); }

// A running statement stops at once, one waiting for a lock at its next look, and none waits
// again.
void SqliteStore::interrupt() {
  interrupted = true;
  sqlite3_interrupt(db);
}

int SqliteStore::waitWhileBusy(void* self, int count) {
  auto* store = static_cast<SqliteStore*>(self);
  const auto now = std::chrono::steady_clock::now();
  if (count == 0) store->busySince = now;
  if (store->interrupted || now - store->busySince >= kBusyTime) return 0;
  sqlite3_sleep(5);
  return 1;
}

std::string SqliteStore::where() const { return utf8Name(file); }

Result<std::int64_t> SqliteStore::schemaVersion() {
  const auto known = static_cast<std::int64_t>(migrations(Engine::SQLite).size());
  // One statement, so one snapshot: read one by one, another process's migration committed
  // between the reads would show its tables without its mark, which looks like another
  // program's file.
  Statement s(db,
              "SELECT (SELECT application_id FROM pragma_application_id), "
              "(SELECT user_version FROM pragma_user_version), "
              "(SELECT count(*) FROM sqlite_master)");
  if (!s.ok() || s.step() != SQLITE_ROW) return fail(sqliteError(db, "read the schema"));
  const std::int64_t app = s.integer(0), version = s.integer(1), tables = s.integer(2);
  if (app != kApplicationID && (app != 0 || tables != 0))
    return fail(fmt::format("history: {} belongs to another program", where()));
  if (version > known)
    return fail(
        fmt::format("history: {} was written by a newer Velkaro (schema {}; this one knows {})",
                    where(), version, known));
  return version;
}

Result<void> SqliteStore::migrate() {
  const auto steps = migrations(Engine::SQLite);
  const auto known = static_cast<std::int64_t>(steps.size());
  // Without the write lock this is only a quick look: another process may migrate right after
  // it. Only the check under the write lock below decides.
  if (auto seen = schemaVersion(); seen && *seen == known) return {};
  Transaction t(db);
  VK_TRY(t.begin());
  // Another process may have migrated while this one waited for the lock.
  VK_ASSIGN_OR_RETURN(std::int64_t version, schemaVersion());
  for (auto v = version; v < known; ++v)
    for (const std::string& sql : steps[static_cast<std::size_t>(v)]) VK_TRY(exec(db, sql));
  VK_TRY(exec(db, fmt::format("PRAGMA application_id={}", kApplicationID)));
  VK_TRY(exec(db, fmt::format("PRAGMA user_version={}", known)));
  return t.commit();
}

Result<std::int64_t> SqliteStore::add(const Inspection& i) {
  VK_TRY(storable(i.report));
  Transaction t(db);
  VK_TRY(t.begin());
  Statement s(db,
              "INSERT INTO inspections (time_ms, udid, serial, imei, imei2, device_name, model, "
              "ios, verdict, verdict_text, first_issue, lang, report_size, report) VALUES "
              "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)");
  if (!s.ok()) return fail(sqliteError(db, "store an inspection"));
  s.bind(1, i.timeMs);
  s.bind(2, columnText(i.udid));
  s.bind(3, columnText(i.serial));
  s.bind(4, columnText(i.imei));
  s.bind(5, columnText(i.imei2));
  s.bind(6, columnText(i.deviceName));
  s.bind(7, columnText(i.model));
  s.bind(8, columnText(i.ios));
  s.bind(9, static_cast<std::int64_t>(i.verdict));
  s.bind(10, columnText(i.verdictText));
  s.bind(11, columnText(i.firstIssue));
  s.bind(12, columnText(i.lang));
  s.bind(13, static_cast<std::int64_t>(i.report.size()));
  s.bindBlob(14, compress(i.report));
  if (s.step() != SQLITE_DONE) return fail(sqliteError(db, "store an inspection"));
  const std::int64_t id = sqlite3_last_insert_rowid(db);
  VK_TRY(t.commit());
  return id;
}

Result<std::vector<Inspection>> SqliteStore::list(const Filter& asked, std::size_t limit,
                                                  bool reports) {
  const Filter filter = columnFilter(asked);
  Statement s(db, selectSql(filter, reports, limit > 0 ? "LIMIT ?3" : ""));
  if (!s.ok()) return fail(sqliteError(db, "read the history"));
  s.bind(1, filter.udid);
  s.bind(2, filter.serial);
  if (limit > 0) s.bind(3, static_cast<std::int64_t>(limit));
  std::vector<Inspection> rows;
  int rc;
  while ((rc = s.step()) == SQLITE_ROW) {
    if (!reports) {
      rows.push_back(rowOf(s, false));
      continue;
    }
    VK_ASSIGN_OR_RETURN(Inspection i, inflated(rowOf(s, true), s.integer(13)));
    rows.push_back(std::move(i));
  }
  if (rc != SQLITE_DONE) return fail(sqliteError(db, "read the history"));
  return rows;
}

Result<std::optional<Inspection>> SqliteStore::get(std::int64_t id) {
  Statement s(db, fmt::format("SELECT {} FROM inspections WHERE id = ?1", kColumns));
  if (!s.ok()) return fail(sqliteError(db, "read the history"));
  s.bind(1, id);
  const int rc = s.step();
  if (rc == SQLITE_DONE) return std::optional<Inspection>();
  if (rc != SQLITE_ROW) return fail(sqliteError(db, "read the history"));
  VK_ASSIGN_OR_RETURN(Inspection i, inflated(rowOf(s, true), s.integer(13)));
  return std::optional<Inspection>(std::move(i));
}

Result<std::int64_t> SqliteStore::clear(const Filter& asked) {
  const Filter filter = columnFilter(asked);
  Transaction t(db);
  VK_TRY(t.begin());
  Statement s(db, "DELETE FROM inspections" + whereSql(filter, "?1", "?2"));
  if (!s.ok()) return fail(sqliteError(db, "clear the history"));
  s.bind(1, filter.udid);
  s.bind(2, filter.serial);
  if (s.step() != SQLITE_DONE) return fail(sqliteError(db, "clear the history"));
  const std::int64_t n = sqlite3_changes64(db);
  VK_TRY(t.commit());
  return n;
}

}  // namespace velkaro::history
