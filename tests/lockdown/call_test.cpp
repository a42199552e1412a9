// One exchange (call): the label, the request check, refusals, what marks a client broken, and
// replies that are no proper answer at all.
#include <gtest/gtest.h>

#include <thread>

#include "client_pipe.h"
#include "lockdown/errors.h"
#include "plistx/plist.h"

namespace velkaro::lockdown {
namespace {

using testing::ClientPipe;
using testing::framedBytes;
using testing::textAt;

TEST(Call, SendsLabelAndGivesReply) {
  ClientPipe p;
  p.reply({{"Request", "QueryType"}, {"Type", "com.apple.mobile.lockdown"}});
  auto type = p.client->QueryType();
  ASSERT_TRUE(type) << type.error().text();
  EXPECT_EQ(*type, "com.apple.mobile.lockdown");
  auto sent = p.request();
  EXPECT_EQ(textAt(sent, "Request"), "QueryType");
  EXPECT_EQ(textAt(sent, "Label"), "velkaro");

  // The deadline of the exchange is set before and cleared after.
  auto deadlines = p.wire->takeDeadlines();
  ASSERT_EQ(deadlines.size(), 1u);
  EXPECT_NEAR(std::chrono::duration<double>(deadlines[0]).count(), 20.0, 0.5);
  EXPECT_EQ(p.wire->clears.load(), 1);

  // A reply without "Type", and one without "Request", still pass.
  p.reply({});
  EXPECT_EQ(p.client->QueryType().value_or("?"), "");
}

TEST(Call, RefusalCarriesRequestAndCode) {
  ClientPipe p;
  p.reply({{"Request", "QueryType"}, {"Error", "InvalidRequest"}});
  auto type = p.client->QueryType();
  ASSERT_FALSE(type);
  const Error* refusal = as<Error>(type.error());
  ASSERT_NE(refusal, nullptr);
  EXPECT_EQ(refusal->Request, "QueryType");
  EXPECT_EQ(refusal->Code, "InvalidRequest");
  EXPECT_EQ(type.error().text(), "lockdown QueryType: InvalidRequest");
  EXPECT_FALSE(p.client->Broken()) << "a refusal leaves the stream in step";

  // The refused reply itself is still there for callers that read it.
  p.reply({{"Request", "Pair"}, {"Error", "PasswordProtected"}, {"Extra", 1}});
  auto raw = p.client->call({{"Request", "Pair"}});
  ASSERT_TRUE(raw);
  ASSERT_TRUE(raw->refusal);
  EXPECT_TRUE(raw->dict.contains("Extra"));
}

// Each of these leaves the stream out of step or unusable: the client is broken afterwards and
// later calls fail at once without touching the stream.
TEST(Call, FailedExchangesBreakTheClient) {
  struct Case {
    const char* name;
    Bytes reply;      // what the device sends back
    bool closeAfter;  // the device closes the connection after sending it
    const char* wantText;
    const ErrorKind* wantKind;
  };
  auto plist = [](const plistx::Value& v) { return framedBytes(plistx::encodeXML(v).value()); };
  const Case cases[] = {
      {"reply to another request", plist(plistx::Dictionary{{"Request", "StartSession"}}), false,
       "lockdown: connection unusable after an earlier error: sent QueryType, got reply to "
       "StartSession",
       &ErrConnectionUnusable},
      {"root is no dictionary", plist(plistx::Array{plistx::Value("x")}), false,
       "plist root is not a dictionary", nullptr},
      {"no property list", framedBytes(asBytes("<html>hello</html>")), false,
       "decode plist: ", nullptr},
      {"oversize length", Bytes{0x7F, 0xFF, 0xFF, 0xFF}, false,
       "plist message of 2147483647 bytes exceeds limit", nullptr},
      {"closed before the reply", Bytes{}, true, "EOF", &ErrEOF},
      {"closed inside the length", Bytes{0x00, 0x00}, true, "unexpected EOF", &ErrUnexpectedEOF},
      {"closed inside the body", Bytes{0x00, 0x00, 0x01, 0x00, '<', '?'}, true, "unexpected EOF",
       &ErrUnexpectedEOF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClientPipe p;
    // The device answers only after reading the request, so a close cannot hit the write.
    std::jthread device([&] {
      (void)p.request();
      if (!c.reply.empty()) testing::sendRaw(*p.device, c.reply);
      if (c.closeAfter) p.device->close();
    });
    auto type = p.client->QueryType();
    device.join();
    ASSERT_FALSE(type);
    EXPECT_TRUE(type.error().text().starts_with(c.wantText)) << type.error().text();
    if (c.wantKind) {
      EXPECT_TRUE(is(type.error(), *c.wantKind));
    }
    EXPECT_TRUE(p.client->Broken());

    const int writes = p.wire->writes.load();
    auto again = p.client->GetValue("", "DeviceName");
    ASSERT_FALSE(again);
    EXPECT_TRUE(is(again.error(), ErrConnectionUnusable));
    EXPECT_EQ(again.error().text(), "lockdown: connection unusable after an earlier error");
    EXPECT_EQ(p.wire->writes.load(), writes) << "no traffic on a broken client";
  }
}

TEST(Call, CloseSaysGoodbyeOnlyInAHealthySession) {
  {
    SCOPED_TRACE("no session");
    ClientPipe p;
    EXPECT_TRUE(p.client->Close());
    EXPECT_TRUE(testing::nothingMoreArrives(*p.device));
  }
  {
    SCOPED_TRACE("session");
    ClientPipe p;
    p.reply({{"Request", "StartSession"}, {"SessionID", "S-1"}, {"EnableSessionSSL", false}});
    ASSERT_TRUE(p.client->StartSession(testing::pairing().record));
    (void)p.request();
    p.reply({{"Request", "StopSession"}});
    EXPECT_TRUE(p.client->Close());
    auto stop = p.request();
    EXPECT_EQ(textAt(stop, "Request"), "StopSession");
    EXPECT_EQ(textAt(stop, "SessionID"), "S-1");
    EXPECT_TRUE(testing::nothingMoreArrives(*p.device));
  }
  {
    SCOPED_TRACE("broken session");
    ClientPipe p;
    p.reply({{"Request", "StartSession"}, {"SessionID", "S-1"}, {"EnableSessionSSL", false}});
    ASSERT_TRUE(p.client->StartSession(testing::pairing().record));
    (void)p.request();
    p.reply({{"Request", "Other"}});
    ASSERT_FALSE(p.client->QueryType());
    (void)p.request();
    EXPECT_TRUE(p.client->Close());
    EXPECT_TRUE(testing::nothingMoreArrives(*p.device));
  }
}

}  // namespace
}  // namespace velkaro::lockdown
