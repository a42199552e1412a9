// The result check that every request but ReadPairRecord runs on its reply.
#include <gtest/gtest.h>

#include <functional>

#include "fake_peer.h"
#include "usbmux/errors.h"

namespace velkaro::usbmux {
namespace {

using plistx::Dictionary;

TEST(ResultCheck, Table) {
  struct Case {
    const char* name;
    Dictionary reply;
    std::int64_t wantCode;  // 0: passes
    const char* wantText;
  };
  const Case cases[] = {
      {"refused connect",
       {{"MessageType", "Result"}, {"Number", 3}},
       3,
       "usbmux Connect: connection refused by device (3)"},
      {"unnamed code",
       {{"MessageType", "Result"}, {"Number", 5}},
       5,
       "usbmux Connect: unknown error (5)"},
      {"number as a real",
       {{"MessageType", "Result"}, {"Number", 2.0}},
       2,
       "usbmux Connect: device not connected (2)"},
      {"unsigned number",
       {{"MessageType", "Result"}, {"Number", std::uint64_t{6}}},
       6,
       "usbmux Connect: bad protocol version (6)"},
      {"number 0", {{"MessageType", "Result"}, {"Number", 0}}, 0, ""},
      {"no number", {{"MessageType", "Result"}}, 0, ""},
      {"number of another kind", {{"MessageType", "Result"}, {"Number", "3"}}, 0, ""},
      {"no message type", {{"Number", 3}}, 0, ""},
      {"other message type", {{"MessageType", "Attached"}, {"Number", 3}}, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = Conn::checkResult("Connect", c.reply);
    if (c.wantCode == 0) {
      EXPECT_TRUE(r) << r.error().text();
      continue;
    }
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text(), c.wantText);
    const ResultError* detail = as<ResultError>(r.error());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->Op, "Connect");
    EXPECT_EQ(detail->Code, c.wantCode);
  }
}

template <typename T>
Result<void> outcome(Result<T> r) {
  if (!r) return fail(r.error());
  return {};
}

TEST(ResultCheck, RequestsThatRunIt) {
  struct Case {
    const char* op;
    std::function<Result<void>(Conn&)> call;
  };
  const Case cases[] = {
      {"ListDevices", [](Conn& c) { return outcome(c.ListDevices()); }},
      {"ReadBUID", [](Conn& c) { return outcome(c.ReadBUID()); }},
      {"SavePairRecord", [](Conn& c) { return c.SavePairRecord("U", 1, PairRecord{}); }},
      {"Connect", [](Conn& c) { return outcome(c.Connect(1, 80)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    testing::FakePeer p;
    p.reply({{"MessageType", "Result"}, {"Number", 1}});
    auto r = c.call(*p.conn);
    ASSERT_FALSE(r);
    const ResultError* detail = as<ResultError>(r.error());
    ASSERT_NE(detail, nullptr) << r.error().text();
    EXPECT_EQ(detail->Op, c.op);
    EXPECT_EQ(detail->Code, 1);
  }
}

TEST(ReadBUID, NeedsNonEmptyString) {
  const Dictionary replies[] = {{}, {{"BUID", ""}}, {{"BUID", 42}}};
  for (const Dictionary& reply : replies) {
    testing::FakePeer p;
    p.reply(reply);
    auto r = p.conn->ReadBUID();
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text(), "usbmux: empty BUID");
  }
}

}  // namespace
}  // namespace velkaro::usbmux
