// DiagnosticsClient: the requests it sends, how it reads the answers, the status check that
// keeps the client usable, and a failed exchange that breaks it for good.
#include "services/diagnostics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "services/errors.h"
#include "streams.h"

namespace velkaro::services {
namespace {

using plistx::Dictionary;
using ::testing::ElementsAre;
using testing::Pipe;
using testing::RecordingStream;
using testing::sendFramed;
using testing::takeFramed;

using Call = std::function<Result<Dictionary>(DiagnosticsClient&)>;

TEST(Diagnostics, RequestsAndAnswers) {
  const Dictionary battery{{"CycleCount", 412}, {"DesignCapacity", 3227}};
  const Dictionary product{{"ProductType", "iPhone11,2"}};
  // Builds the two outer layers a good answer needs, so the rows below show only what lies inside
  // Diagnostics.
  auto success = [](Dictionary diagnostics) {
    return Dictionary{{"Status", "Success"}, {"Diagnostics", std::move(diagnostics)}};
  };
  struct Case {
    const char* name;
    Call call;
    Dictionary wantRequest;
    Dictionary reply;
    Dictionary want;            // when wantText is empty
    const char* wantText = "";  // the error's text
    // Null where the text alone is checked.
    const ErrorKind* wantKind = nullptr;
  };
  // Empty arguments are left out of the request instead of being sent as empty strings. IORegistry
  // returns the inner entry, while All returns Diagnostics whole. MobileGestalt has a second
  // status inside a successful answer: it is removed from the result when good, and must be
  // checked because the outer status still says "Success" when the queries are switched off. A
  // missing outer status is treated as an empty one and refused, even with Diagnostics present.
  const Case cases[] = {
      {"registry entry by class only",
       [](auto& c) { return c.IORegistry("", "", "IOPMPowerSource"); },
       {{"Request", "IORegistry"}, {"EntryClass", "IOPMPowerSource"}},
       success({{"IORegistry", battery}}),
       battery},
      {"registry entry by plane, name and class",
       [](auto& c) { return c.IORegistry("IODeviceTree", "battery", "AppleARMPMUCharger"); },
       {{"Request", "IORegistry"},
        {"CurrentPlane", "IODeviceTree"},
        {"EntryName", "battery"},
        {"EntryClass", "AppleARMPMUCharger"}},
       success({{"IORegistry", battery}}),
       battery},
      {"registry answer without the entry",
       [](auto& c) { return c.IORegistry("", "AppleH10CamIn", ""); },
       {{"Request", "IORegistry"}, {"EntryName", "AppleH10CamIn"}},
       success({{"Other", 1}}),
       {},
       "diagnostics: no IORegistry in response"},
      {"all",
       [](auto& c) { return c.All(); },
       {{"Request", "All"}},
       success({{"GasGauge", battery}}),
       {{"GasGauge", battery}}},
      {"gestalt without its status",
       [](auto& c) {
         return c.MobileGestalt({"ProductType", "SysCfg"});
       },
       {{"Request", "MobileGestalt"},
        {"MobileGestaltKeys", plistx::Array{"ProductType", "SysCfg"}}},
       success(
           {{"MobileGestalt", Dictionary{{"Status", "Success"}, {"ProductType", "iPhone11,2"}}}}),
       product},
      {"gestalt switched off",
       [](auto& c) { return c.MobileGestalt({"ProductType"}); },
       {{"Request", "MobileGestalt"}, {"MobileGestaltKeys", plistx::Array{"ProductType"}}},
       success({{"MobileGestalt", Dictionary{{"Status", "MobileGestaltDeprecated"}}}}),
       {},
       "MobileGestalt queries are disabled on this iOS version",
       &ErrGestaltDisabled},
      {"gestalt answer missing",
       [](auto& c) { return c.MobileGestalt({"ProductType"}); },
       {{"Request", "MobileGestalt"}, {"MobileGestaltKeys", plistx::Array{"ProductType"}}},
       success({}),
       {},
       "diagnostics: no MobileGestalt in response"},
      {"success without Diagnostics",
       [](auto& c) { return c.All(); },
       {{"Request", "All"}},
       {{"Status", "Success"}},
       {},
       "diagnostics: response without Diagnostics"},
      {"Diagnostics of another kind",
       [](auto& c) { return c.All(); },
       {{"Request", "All"}},
       {{"Status", "Success"}, {"Diagnostics", "none"}},
       {},
       "diagnostics: response without Diagnostics"},
      {"failure status",
       [](auto& c) { return c.IORegistry("", "", "AppleSmartBattery"); },
       {{"Request", "IORegistry"}, {"EntryClass", "AppleSmartBattery"}},
       {{"Status", "Failure"}},
       {},
       "diagnostics IORegistry: status \"Failure\""},
      {"no status, hostile diagnostics",
       [](auto& c) { return c.All(); },
       {{"Request", "All"}},
       {{"Diagnostics", battery}},
       {},
       "diagnostics All: status \"\""},
      {"status with a quote and a newline",
       [](auto& c) { return c.All(); },
       {{"Request", "All"}},
       {{"Status", "Bad\"\nthing"}},
       {},
       "diagnostics All: status \"Bad\\\"\\nthing\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pipe p;
    // The client takes over its end of the pipe; p.device and p.wire remain usable for playing the
    // phone and for looking at the stream.
    DiagnosticsClient client(std::move(p.client));
    // The reply is queued before the call because the test runs on one thread, and the client
    // would otherwise wait for an answer nobody sends.
    sendFramed(*p.device, c.reply);
    auto got = c.call(client);
    EXPECT_EQ(takeFramed(*p.device), c.wantRequest) << "nothing is added to the request";
    if (*c.wantText == '\0') {
      ASSERT_TRUE(got) << got.error().text();
      EXPECT_EQ(*got, c.want);
    } else {
      ASSERT_FALSE(got);
      EXPECT_EQ(got.error().text(), c.wantText);
      // Rows without a kind pass here on their text alone.
      EXPECT_TRUE(!c.wantKind || is(got.error(), *c.wantKind));
    }
    EXPECT_FALSE(client.Broken()) << "the device's answer leaves the stream in step";
    // One deadline of 30 seconds covers the exchange, and the single clear is expected on the
    // error rows too, so that no deadline stays behind for the next call.
    EXPECT_THAT(p.wire->takeDeadlineSeconds(), ElementsAre(30));
    EXPECT_EQ(p.wire->clears.load(), 1);
  }
}

TEST(Diagnostics, RefusedRequestLeavesTheClientUsable) {
  Pipe p;
  DiagnosticsClient client(std::move(p.client));
  // Both replies are queued up front. The refused one must be consumed completely, or the second
  // call would read the wrong answer.
  sendFramed(*p.device, {{"Status", "UnknownRequest"}});
  sendFramed(*p.device, {{"Status", "Success"}, {"Diagnostics", Dictionary{{"A", 1}}}});
  EXPECT_FALSE(client.IORegistry("", "", "AppleSmartBattery"));
  auto second = client.All();
  ASSERT_TRUE(second) << second.error().text();
  EXPECT_EQ(*second, (Dictionary{{"A", 1}}));
}

TEST(Diagnostics, QueryIsSentAsItIsAndAnsweredUnchecked) {
  Pipe p;
  DiagnosticsClient client(std::move(p.client));
  // The extra key must arrive untouched, and the "Failure" status comes back as an ordinary
  // result, because Query leaves judging the answer to its caller.
  const Dictionary request{{"Request", "IORegistry"}, {"EntryName", "x"}, {"Extra", true}};
  const Dictionary reply{{"Status", "Failure"}, {"ErrorCode", 7}};
  sendFramed(*p.device, reply);
  auto got = client.Query(request);
  ASSERT_TRUE(got) << got.error().text();
  EXPECT_EQ(*got, reply);
  EXPECT_EQ(takeFramed(*p.device), request);
  // Query allows 60 seconds, twice the deadline of the checked calls.
  EXPECT_THAT(p.wire->takeDeadlineSeconds(), ElementsAre(60));
}

TEST(Diagnostics, FailedExchangeBreaksTheClient) {
  // Checked calls and Query are both tried as the first failure, since either must mark the client
  // broken.
  const std::vector<std::pair<const char*, Call>> firstCalls = {
      {"checked", [](auto& c) { return c.All(); }},
      {"query",
       [](auto& c) {
         return c.Query({{"Request", "All"}});
       }},
  };
  for (const auto& [name, first] : firstCalls) {
    SCOPED_TRACE(name);
    Pipe p;
    RecordingStream* wire = p.wire;
    DiagnosticsClient client(std::move(p.client));
    // A complete frame: a length of 3 followed by three bytes that are no property list. So even
    // an answer whose framing is intact breaks the client when it cannot be decoded.
    const Bytes garbage{0, 0, 0, 3, 'x', 'y', 'z'};
    ASSERT_TRUE(p.device->writeAll(garbage));
    EXPECT_FALSE(first(client));
    EXPECT_TRUE(client.Broken());
    // Takes the one request that was sent, so that the check at the end sees only what came later.
    takeFramed(*p.device);

    // Counted after the failed exchange; the number must not grow from here on.
    const int writes = wire->writes.load();
    // The lambdas have different types, so they are wrapped in Call to share one list. Both ways
    // of asking must be refused before anything is written.
    for (const Call& later :
         {Call([](auto& c) { return c.IORegistry("", "", "X"); }), Call([](auto& c) {
            return c.Query({{"Request", "All"}});
          })}) {
      auto got = later(client);
      ASSERT_FALSE(got);
      EXPECT_TRUE(is(got.error(), ErrServiceUnusable));
      EXPECT_EQ(got.error().text(), "service connection unusable after an earlier error");
    }
    // Closing a broken client still succeeds. The stream belongs to the client, and the bare
    // pointer is read again after this call, so Close must not destroy the stream.
    EXPECT_TRUE(client.Close());
    EXPECT_EQ(wire->writes.load(), writes) << "a broken client sends nothing, not even goodbye";
    EXPECT_TRUE(testing::nothingMoreArrives(*p.device));
  }
}

TEST(Diagnostics, CloseSaysGoodbyeAndCloses) {
  Pipe p;
  RecordingStream* wire = p.wire;
  DiagnosticsClient client(std::move(p.client));
  // Answers the goodbye in advance, as Close waits for a reply under the usual 30-second deadline.
  sendFramed(*p.device, {{"Status", "Success"}});
  EXPECT_TRUE(client.Close());
  EXPECT_EQ(takeFramed(*p.device), (Dictionary{{"Request", "Goodbye"}}));
  // After the goodbye the device's end must find no further data.
  EXPECT_TRUE(testing::nothingMoreArrives(*p.device));
  EXPECT_THAT(wire->takeDeadlineSeconds(), ElementsAre(30));
}

TEST(Diagnostics, CloseIgnoresAnUnansweredGoodbye) {
  Pipe p;
  DiagnosticsClient client(std::move(p.client));
  // With the device's end already closed, the goodbye cannot be answered; that failure is dropped
  // and Close reports success.
  p.device->close();
  EXPECT_TRUE(client.Close());
}

}  // namespace
}  // namespace velkaro::services
