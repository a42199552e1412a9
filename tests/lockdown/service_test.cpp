// StartService: port and TLS flag, the refusals, the echo check and the escrow-bag retry.
#include <gtest/gtest.h>

#include "client_pipe.h"
#include "lockdown/errors.h"
#include "plistx/plist.h"

namespace velkaro::lockdown {
namespace {

using testing::ClientPipe;
using testing::textAt;

// Every row sends one request and gets one prepared reply. The request is checked for refusals
// too, before the outcome is looked at.
TEST(StartService, Answers) {
  struct Case {
    const char* name;
    const char* service;
    plistx::Dictionary reply;
    const char* wantText;  // empty: success
    std::uint16_t wantPort;
    bool wantTLS;
    // A refusal of the service and a broken connection are separate outcomes: after the first the
    // client stays usable, after the second Broken() must be true.
    bool wantNotAllowed, wantBroken;
  };
  // Ports 1 to 65535 are valid: 65535 passes, 0 and 65536 are refused, and 65536 cut to 16 bits
  // would have turned into 0. A reply without Service is accepted, but one that names another
  // service makes the connection unusable.
  const Case cases[] = {
      {"plain",
       "com.apple.afc",
       {{"Service", "com.apple.afc"}, {"Port", 49152}},
       "",
       49152,
       false,
       false,
       false},
      {"TLS, highest port, no echo",
       "com.apple.afc",
       {{"Port", 65535}, {"EnableServiceSSL", true}},
       "",
       65535,
       true,
       false,
       false},
      {"port as a real", "com.apple.afc", {{"Port", 50000.0}}, "", 50000, false, false, false},
      {"port 0",
       "com.apple.afc",
       {{"Port", 0}},
       "lockdown: service com.apple.afc returned no port",
       0,
       false,
       false,
       false},
      {"port too large",
       "com.apple.afc",
       {{"Port", 65536}},
       "lockdown: service com.apple.afc returned no port",
       0,
       false,
       false,
       false},
      {"no port",
       "com.apple.afc",
       {{"Service", "com.apple.afc"}},
       "lockdown: service com.apple.afc returned no port",
       0,
       false,
       false,
       false},
      {"prohibited",
       "com.apple.afc2",
       {{"Error", "ServiceProhibited"}},
       "lockdown: service not allowed: com.apple.afc2 (ServiceProhibited)",
       0,
       false,
       true,
       false},
      {"unknown",
       "com.apple.nothing",
       {{"Error", "InvalidService"}},
       "lockdown: service not allowed: com.apple.nothing (InvalidService)",
       0,
       false,
       true,
       false},
      {"other refusal",
       "com.apple.afc",
       {{"Error", "NoRunningSession"}},
       "lockdown StartService: NoRunningSession",
       0,
       false,
       false,
       false},
      {"started another service",
       "com.apple.afc",
       {{"Service", "com.apple.mobile.MCInstall"}, {"Port", 49152}},
       "lockdown: connection unusable after an earlier error: started com.apple.afc, got reply "
       "for com.apple.mobile.MCInstall",
       0,
       false,
       false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClientPipe p;
    // Queued before the call because StartService waits for its answer on this same thread, and
    // nothing else in the test could supply one later.
    p.reply(c.reply);
    auto started = p.client->StartService(c.service);
    auto sent = p.request();
    EXPECT_EQ(textAt(sent, "Request"), "StartService");
    EXPECT_EQ(textAt(sent, "Service"), c.service);
    if (*c.wantText == '\0') {
      ASSERT_TRUE(started) << started.error().text();
      EXPECT_EQ(started->name, c.service);
      EXPECT_EQ(started->port, c.wantPort);
      EXPECT_EQ(started->tls, c.wantTLS);
    } else {
      ASSERT_FALSE(started);
      EXPECT_EQ(started.error().text(), c.wantText);
      // The kind of error is checked apart from its text. NoRunningSession must match neither
      // kind, so not every device error counts as a service that is not allowed.
      EXPECT_EQ(is(started.error(), ErrServiceNotAllowed), c.wantNotAllowed);
      EXPECT_EQ(is(started.error(), ErrConnectionUnusable), c.wantBroken);
    }
    EXPECT_EQ(p.client->Broken(), c.wantBroken);
  }
}

// The first request goes out without the bag. Only an EscrowLocked answer brings a second one,
// carrying the bag from the record given to StartSession, and a second EscrowLocked is final.
TEST(StartService, EscrowLockedIsRetriedOnceWithTheBag) {
  const Bytes bag{0xE5, 0xC0, 0x00, 0x01};
  struct Case {
    const char* name;
    Bytes recordBag;
    std::vector<plistx::Dictionary> replies;
    // Counts StartService requests only; the StartSession before them is added at the end.
    int wantRequests;
    const char* wantText;  // empty: success
  };
  const Case cases[] = {
      {"bag unlocks",
       bag,
       {{{"Error", "EscrowLocked"}}, {{"Service", "com.apple.afc"}, {"Port", 49200}}},
       2,
       ""},
      {"still locked",
       bag,
       {{{"Error", "EscrowLocked"}}, {{"Error", "EscrowLocked"}}},
       2,
       "lockdown StartService: EscrowLocked"},
      {"no bag in the record",
       {},
       {{{"Error", "EscrowLocked"}}},
       1,
       "lockdown StartService: EscrowLocked"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClientPipe p;
    // A copy, so changing the bag leaves the shared pairing as it was for other tests.
    usbmux::PairRecord record = testing::pairing().record;
    record.EscrowBag = c.recordBag;
    p.reply({{"SessionID", "S-1"}, {"EnableSessionSSL", false}});
    // The session sets up the record that the retry takes its bag from. Its own request is then
    // read off, so that the next one taken from the pipe is the first StartService.
    ASSERT_TRUE(p.client->StartSession(record));
    (void)p.request();

    for (const auto& r : c.replies) p.reply(r);
    auto started = p.client->StartService("com.apple.afc");
    if (*c.wantText == '\0') {
      ASSERT_TRUE(started) << started.error().text();
      EXPECT_EQ(started->port, 49200);
    } else {
      ASSERT_FALSE(started);
      EXPECT_EQ(started.error().text(), c.wantText);
      EXPECT_EQ(deviceCode(started.error()), "EscrowLocked");
    }
    // The bag must be absent here even in the rows whose record has one.
    auto first = p.request();
    EXPECT_FALSE(first.contains("EscrowBag"));
    if (c.wantRequests == 2) {
      auto second = p.request();
      EXPECT_EQ(textAt(second, "Service"), "com.apple.afc");
      ASSERT_TRUE(second.contains("EscrowBag"));
      EXPECT_EQ(*second.at("EscrowBag").get<Bytes>(), bag);
    }
    // The 1 is StartSession: 3 writes in all when the bag is tried, 2 when the record has none.
    // This catches an extra retry, which reading the expected requests alone would not notice.
    EXPECT_EQ(p.wire->writes.load(), 1 + c.wantRequests);
  }
}

}  // namespace
}  // namespace velkaro::lockdown
