// Connection settings in messages: every form a password can take, shown without it, and libpq's
// own message about the same setting without it either.
#include "history/connection_setting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history/postgres_store.h"

namespace velkaro::history {
namespace {

TEST(ConnectionSetting, PasswordsNeverShown) {
  struct Case {
    const char* name;
    std::string setting;
    std::string shown;
    std::vector<std::string> secret;  // no piece of which may appear anywhere
  };
  // Port 1 on the loopback refuses at once, so libpq's message comes without waiting.
  const Case cases[] = {
      {"URL user and password",
       "postgresql://shop:owner-pw@127.0.0.1:1/velkaro",
       "postgresql://shop:***@127.0.0.1:1/velkaro",
       {"owner-pw"}},
      {"URL password holding @",
       "postgresql://shop:owner-pw@tail9@127.0.0.1:1/velkaro",
       "postgresql://shop:***@127.0.0.1:1/velkaro",
       {"owner-pw", "tail9"}},
      {"URL password with a bad percent-escape",
       "postgres://shop:pw%zzsecret@127.0.0.1:1/velkaro",
       "postgres://shop:***@127.0.0.1:1/velkaro",
       {"zzsecret"}},
      {"URL password percent-escaped",
       "postgresql://shop:a%26b%3Dc%20d@127.0.0.1:1/velkaro?sslmode=disable",
       "postgresql://shop:***@127.0.0.1:1/velkaro?sslmode=disable",
       {"a%26b", "a&b=c d"}},
      {"password parameter",
       "postgresql://127.0.0.1:1/velkaro?user=shop&password=s3cret&connect_timeout=2",
       "postgresql://127.0.0.1:1/velkaro?user=shop&password=***&connect_timeout=2",
       {"s3cret"}},
      {"password parameter holding & = @ and a space",
       "postgresql://127.0.0.1:1/velkaro?password=pw&tail=x y@z",
       "postgresql://127.0.0.1:1/velkaro?password=***",
       {"tail", "x y@z"}},
      {"password parameter with a bad percent-escape",
       "postgresql://127.0.0.1:1/velkaro?password=ab%G1cd",
       "postgresql://127.0.0.1:1/velkaro?password=***",
       {"ab%G1cd", "G1cd"}},
      {"sslpassword parameter",
       "postgresql://127.0.0.1:1/velkaro?sslpassword=keypw",
       "postgresql://127.0.0.1:1/velkaro?sslpassword=***",
       {"keypw"}},
      {"key=value list",
       "host=127.0.0.1 port=1 dbname=velkaro user=shop password=s3cret",
       "host=127.0.0.1 port=1 dbname=velkaro user=shop password=***",
       {"s3cret"}},
      {"key=value quoted, holding quote, space, @, %, & and =",
       "host=127.0.0.1 port=1 password = 'a b\\'c=d&e@f%' dbname=velkaro",
       "host=127.0.0.1 port=1 password=*** dbname=velkaro",
       {"a b", "c=d&e@f%"}},
      {"key=value unquoted password with a space",
       "host=127.0.0.1 port=1 password=first second dbname=velkaro",
       "host=127.0.0.1 port=1 password=*** dbname=velkaro",
       {"first", "second"}},
      {"key=value quote never closed",
       "host=127.0.0.1 port=1 password='open dbname=velkaro",
       "host=127.0.0.1 port=1 password=***",
       {"open", "dbname=velkaro"}},
      {"no password",
       "postgresql://shop@127.0.0.1:1/velkaro",
       "postgresql://shop@127.0.0.1:1/velkaro",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(isConnectionSetting(c.setting));
    EXPECT_EQ(shownSetting(c.setting), c.shown);
    auto store = PostgresStore::open(c.setting);
    ASSERT_FALSE(store);
    const std::string text = store.error().text();
    // libpq's message runs over lines ("\n\tIs the server running..."); a warning is one line.
    EXPECT_EQ(text.find_first_of("\n\r\t"), std::string::npos) << text;
    for (const std::string& piece : c.secret) {
      EXPECT_EQ(shownSetting(c.setting).find(piece), std::string::npos) << piece;
      EXPECT_EQ(text.find(piece), std::string::npos) << text;
    }
  }
}

}  // namespace
}  // namespace velkaro::history
