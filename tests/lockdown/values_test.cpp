// GetValue and GetDomain: what is asked, what the answers become, the echo checks and the
// longer time-out of the disk-usage domains.
#include <gtest/gtest.h>

#include "client_pipe.h"
#include "lockdown/errors.h"
#include "plistx/plist.h"

namespace velkaro::lockdown {
namespace {

using testing::ClientPipe;
using testing::textAt;

// An empty domain or key means "not given" and must be left out of the request, not sent as an
// empty string. The four cases cover each combination.
TEST(GetValue, AsksOnlyForWhatIsGiven) {
  struct Case {
    const char* domain;
    const char* key;
    bool wantDomain, wantKey;
  };
  const Case cases[] = {
      {"", "", false, false},
      {"", "DeviceName", false, true},
      {"com.apple.mobile.battery", "", true, false},
      {"com.apple.mobile.battery", "BatteryCurrentCapacity", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.domain) + "/" + c.key);
    ClientPipe p;
    // The reply echoes neither Domain nor Key, so the same one fits all four cases without
    // tripping the echo check.
    p.reply({{"Request", "GetValue"}, {"Value", 1}});
    ASSERT_TRUE(p.client->GetValue(c.domain, c.key));
    auto sent = p.request();
    EXPECT_EQ(textAt(sent, "Request"), "GetValue");
    EXPECT_EQ(sent.contains("Domain"), c.wantDomain);
    EXPECT_EQ(sent.contains("Key"), c.wantKey);
    if (c.wantDomain) {
      EXPECT_EQ(textAt(sent, "Domain"), c.domain);
    }
    if (c.wantKey) {
      EXPECT_EQ(textAt(sent, "Key"), c.key);
    }
  }
}

// Each case asks for DeviceName in com.apple.x, so the echoes in the replies are measured against
// those two. A refusal or a missing value is an ordinary answer and leaves the connection usable.
// An echo that names something else breaks it, as the answer may belong to another request. The
// domain with a line break shows that the text from the device is escaped in the message.
TEST(GetValue, Answers) {
  struct Case {
    const char* name;
    plistx::Dictionary reply;
    const char* wantText;  // empty: the value "Anna's iPhone"
    const ErrorKind* wantKind;
    bool wantBroken;
  };
  const Case cases[] = {
      {"value", {{"Request", "GetValue"}, {"Value", "Anna's iPhone"}}, "", nullptr, false},
      {"matching echoes",
       {{"Key", "DeviceName"}, {"Domain", "com.apple.x"}, {"Value", "Anna's iPhone"}},
       "",
       nullptr,
       false},
      {"echo of another kind is no echo",
       {{"Key", 5}, {"Value", "Anna's iPhone"}},
       "",
       nullptr,
       false},
      {"MissingValue",
       {{"Request", "GetValue"}, {"Error", "MissingValue"}},
       "lockdown: value missing",
       &ErrValueMissing,
       false},
      {"no Value", {{"Request", "GetValue"}}, "lockdown: value missing", &ErrValueMissing, false},
      {"other refusal",
       {{"Request", "GetValue"}, {"Error", "GetProhibited"}},
       "lockdown GetValue: GetProhibited",
       nullptr,
       false},
      {"answer for another key",
       {{"Key", "ProductType"}, {"Value", "iPhone14,5"}},
       "lockdown: connection unusable after an earlier error: asked Key \"DeviceName\", got "
       "\"ProductType\"",
       &ErrConnectionUnusable,
       true},
      {"answer for another domain",
       {{"Domain", "com.apple.y\n"}, {"Value", "x"}},
       "lockdown: connection unusable after an earlier error: asked Domain \"com.apple.x\", got "
       "\"com.apple.y\\n\"",
       &ErrConnectionUnusable,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClientPipe p;
    p.reply(c.reply);
    auto value = p.client->GetValue("com.apple.x", "DeviceName");
    if (*c.wantText == '\0') {
      ASSERT_TRUE(value) << value.error().text();
      EXPECT_EQ(plistx::String(*value), "Anna's iPhone");
    } else {
      ASSERT_FALSE(value);
      EXPECT_EQ(value.error().text(), c.wantText);
      // A null kind means that only the text is checked, as for GetProhibited, which keeps the
      // device's code in its message.
      if (c.wantKind) {
        EXPECT_TRUE(is(value.error(), *c.wantKind));
      }
    }
    EXPECT_EQ(p.client->Broken(), c.wantBroken);
  }
}

// The long wait holds for com.apple.disk_usage and for the name below it,
// com.apple.disk_usage.factory. The shorter com.apple.disk guards against a looser match: it must
// keep the 20 seconds that the root and battery domains get.
TEST(GetValue, DiskUsageDomainsWaitLonger) {
  struct Case {
    const char* domain;
    double wantSeconds;
  };
  const Case cases[] = {
      {"com.apple.disk_usage", 90},     {"com.apple.disk_usage.factory", 90},
      {"com.apple.disk", 20},           {"", 20},
      {"com.apple.mobile.battery", 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.domain);
    ClientPipe p;
    p.reply({{"Value", plistx::Dictionary{}}});
    ASSERT_TRUE(p.client->GetValue(c.domain, ""));
    auto deadlines = p.wire->takeDeadlines();
    // One request sets one deadline. The half second of tolerance allows for timing and is far
    // smaller than the gap between 20 and 90.
    ASSERT_EQ(deadlines.size(), 1u);
    EXPECT_NEAR(std::chrono::duration<double>(deadlines[0]).count(), c.wantSeconds, 0.5);
  }
}

// Three exchanges share one client, so the later ones also show that the earlier results left the
// connection working.
TEST(GetDomain, GivesDictionaryOrSaysWhy) {
  ClientPipe p;
  p.reply({{"Domain", "com.apple.mobile.battery"},
           {"Value", plistx::Dictionary{{"BatteryCurrentCapacity", 87}}}});
  auto domain = p.client->GetDomain("com.apple.mobile.battery");
  ASSERT_TRUE(domain) << domain.error().text();
  EXPECT_EQ(plistx::Int(domain->at("BatteryCurrentCapacity")), 87);
  // Asking for a domain is a GetValue without a key. This reads the first request; the later two
  // are left unread.
  EXPECT_FALSE(p.request().contains("Key"));

  // A value of the wrong type is an error for the caller alone: the reply was well formed and in
  // step, so the client isn't broken by it.
  p.reply({{"Value", "text"}});
  auto notDict = p.client->GetDomain("com.apple.x");
  ASSERT_FALSE(notDict);
  EXPECT_EQ(notDict.error().text(), "lockdown: domain \"com.apple.x\" is not a dictionary");
  EXPECT_FALSE(p.client->Broken());

  p.reply({{"Error", "MissingValue"}});
  auto missing = p.client->GetDomain("com.apple.x");
  ASSERT_FALSE(missing);
  // The kind is the same one GetValue gives, so callers can test for a missing domain as they do
  // for a missing value.
  EXPECT_TRUE(is(missing.error(), ErrValueMissing));
}

}  // namespace
}  // namespace velkaro::lockdown
