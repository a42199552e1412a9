// The PostgreSQL store against a real server, which history_postgres_test.sh starts and names in
// VELKARO_TEST_POSTGRES; without it there is nothing to talk to.
#include "history/postgres_store.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "store_cases.h"

namespace velkaro::history {
namespace {

TEST(PostgresStore, KeepsListsComparesAndClears) {
  const char* url = std::getenv("VELKARO_TEST_POSTGRES");
  if (!url) GTEST_SKIP() << "no server: history_postgres_test.sh starts one";
  auto store = PostgresStore::open(url);
  ASSERT_TRUE(store) << store.error().text();
  storeBehaves(**store);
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
