// The PostgreSQL store against a real server, which history_postgres_test.sh starts and names in
// VELKARO_TEST_POSTGRES; without it there is nothing to talk to.
#include "history/postgres_store.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "store_cases.h"

namespace velkaro::history {
namespace {

// Another session on the same server, for what a station cannot do through the store.
class Session {
 public:
  explicit Session(const char* url) : conn(PQconnectdb(url), &PQfinish) {}
  bool ok() const { return PQstatus(conn.get()) == CONNECTION_OK; }
  // The statement's error, or empty when it succeeded.
  std::string run(const std::string& sql) {
    std::unique_ptr<PGresult, decltype(&PQclear)> r(PQexec(conn.get(), sql.c_str()), &PQclear);
    const auto status = PQresultStatus(r.get());
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK
               ? std::string()
               : std::string(PQerrorMessage(conn.get()));
  }

 private:
  std::unique_ptr<PGconn, decltype(&PQfinish)> conn;
};

TEST(PostgresStore, KeepsListsComparesAndClears) {
  const char* url = std::getenv("VELKARO_TEST_POSTGRES");
  if (!url) GTEST_SKIP() << "no server: history_postgres_test.sh starts one";
  auto store = PostgresStore::open(url);
  ASSERT_TRUE(store) << store.error().text();
  storeBehaves(**store);
  storeKeepsTheSameBytes(**store);
}

TEST(PostgresStore, LockedTableIsAnErrorAfterTheTimeLimit) {
  const char* url = std::getenv("VELKARO_TEST_POSTGRES");
  if (!url) GTEST_SKIP() << "no server: history_postgres_test.sh starts one";
  ASSERT_TRUE(PostgresStore::open(url));  // the table is there
  Session locker(url);
  ASSERT_TRUE(locker.ok());
  ASSERT_EQ(locker.run("BEGIN"), "");
  ASSERT_EQ(locker.run("LOCK TABLE inspections IN ACCESS EXCLUSIVE MODE"), "");
  auto store = PostgresStore::open(url, std::chrono::milliseconds(300));
  ASSERT_TRUE(store) << store.error().text();
  const auto start = std::chrono::steady_clock::now();
  auto added = (*store)->add(sampleInspection("L", 1));
  ASSERT_FALSE(added);
  EXPECT_NE(added.error().text().find("timeout"), std::string::npos) << added.error().text();
  EXPECT_FALSE((*store)->list({}, 0, false));
  EXPECT_FALSE((*store)->clear({}));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));

  // With the usual limit, a window that closes does not wait it out: the statement is ended.
  auto waiting = PostgresStore::open(url);
  ASSERT_TRUE(waiting) << waiting.error().text();
  const auto asked = std::chrono::steady_clock::now();
  std::jthread closing([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    (*waiting)->interrupt();
  });
  EXPECT_FALSE((*waiting)->add(sampleInspection("L", 2)));
  closing.join();
  // Closed between two statements: the next one is not started to wait out the limit.
  EXPECT_FALSE((*waiting)->list({}, 0, false));
  EXPECT_LT(std::chrono::steady_clock::now() - asked, PostgresStore::kTimeLimit / 3);
  ASSERT_EQ(locker.run("ROLLBACK"), "");
  EXPECT_TRUE((*store)->list({}, 0, false)) << "the session is usable once the lock is gone";
}

// The test's server as the station's role reaches it, the owner's user and password replaced: over
// the socket the Linux test uses and over TCP with a password (the Windows test) alike.
std::string asStation(const char* url) {
  char* error = nullptr;
  std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> options(PQconninfoParse(url, &error),
                                                                       &PQconninfoFree);
  if (error) PQfreemem(error);
  std::string setting;
  for (const PQconninfoOption* o = options.get(); o && o->keyword; ++o) {
    const std::string key = o->keyword;
    if (!o->val || key == "user" || key == "password") continue;
    setting += key + "='";
    for (const char* c = o->val; *c; ++c) {
      if (*c == '\\' || *c == '\'') setting += '\\';
      setting += *c;
    }
    setting += "' ";
  }
  return setting + "user=velkaro_station password=station-pw";
}

// The owner made the tables; a station's role may read, add and delete rows and nothing else.
TEST(PostgresStore, StationRoleWithoutTableRights) {
  const char* url = std::getenv("VELKARO_TEST_POSTGRES");
  if (!url) GTEST_SKIP() << "no server: history_postgres_test.sh starts one";
  ASSERT_TRUE(PostgresStore::open(url));
  Session owner(url);
  for (const char* sql : {"DROP ROLE IF EXISTS velkaro_station",
                          "CREATE ROLE velkaro_station LOGIN PASSWORD 'station-pw'",
                          "REVOKE CREATE ON SCHEMA public FROM PUBLIC",
                          "GRANT SELECT, INSERT, DELETE ON inspections TO velkaro_station",
                          "GRANT SELECT ON velkaro_schema TO velkaro_station"})
    ASSERT_EQ(owner.run(sql), "") << sql;
  const std::string station = asStation(url);
  auto store = PostgresStore::open(station);
  ASSERT_TRUE(store) << store.error().text();
  storeBehaves(**store);
  EXPECT_NE(Session(station.c_str()).run("CREATE TABLE t (x INT)"), "")
      << "the role was meant to have no table rights";
  for (const char* sql : {"REVOKE ALL ON inspections, velkaro_schema FROM velkaro_station"})
    ASSERT_EQ(owner.run(sql), "") << sql;
}

TEST(PostgresStore, UnreachableServerIsAnErrorWithoutPassword) {
  auto store = PostgresStore::open("postgresql://shop:secret@127.0.0.1:1/velkaro");
  ASSERT_FALSE(store);
  EXPECT_NE(store.error().text().find("cannot reach postgresql://shop:***@127.0.0.1:1/velkaro"),
            std::string::npos)
      << store.error().text();
  EXPECT_EQ(store.error().text().find("secret"), std::string::npos);
}

}  // namespace
}  // namespace velkaro::history
