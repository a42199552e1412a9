// The crash-report mover: its "ping" is the only good answer.
#include "services/crash_mover.h"

#include <gtest/gtest.h>

#include "fake_host.h"

namespace velkaro::services {
namespace {

TEST(MoveCrashReports, Table) {
  using namespace std::string_literals;
  struct Case {
    const char* name;
    std::string sends;     // then the mover hangs up
    const char* wantText;  // empty: success
  };
  // Four bytes are read and compared, so "ping\n" passes with its newline unread. Ending after one
  // to three bytes is "unexpected EOF", ending before the first is "EOF". The binary reply is four
  // bytes long as well, and its quote and unprintable bytes are escaped in the text.
  const Case cases[] = {
      {"ping", "ping", ""},
      {"ping and more", "ping\n", ""},
      {"other word", "pong", "crashreportmover: unexpected reply \"pong\""},
      {"binary", "\x01p\"\xff"s, "crashreportmover: unexpected reply \"\\x01p\\\"\\xff\""},
      {"cut short", "pi", "crashreportmover: unexpected EOF"},
      {"nothing", "", "crashreportmover: EOF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::FakeHost host;
    host.serve("com.apple.crashreportmover",
               [&](Stream& s) { (void)s.writeAll(asBytes(c.sends)); });
    auto got = MoveCrashReports(host);
    if (*c.wantText == '\0') {
      EXPECT_TRUE(got) << got.error().text();
    } else {
      ASSERT_FALSE(got);
      EXPECT_EQ(got.error().text(), c.wantText);
    }
  }
}

}  // namespace
}  // namespace velkaro::services
