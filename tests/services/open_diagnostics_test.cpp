// Opening the relay: retries while the device refuses its port, then the older service name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fake_host.h"
#include "lockdown/errors.h"
#include "services/diagnostics.h"
#include "streams.h"
#include "usbmux/errors.h"

namespace velkaro::services {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// OpenDiagnostics tries this name first and turns to kOld only once it has given up on this one.
constexpr const char* kRelay = "com.apple.mobile.diagnostics_relay";
constexpr const char* kOld = "com.apple.iosdiagnostics.relay";

// A relay that answers "All" with its own name, so the test sees which one it reached.
testing::FakeHost::Handler relayNamed(std::string name) {
  // The name is captured by value because the handler runs later, on a thread of FakeHost, when
  // the parameter is gone.
  return [name](Stream& s) {
    if (!plistx::ReadFramed(s)) return;
    (void)plistx::WriteFramed(
        s, plistx::Value(plistx::Dictionary{{"Status", "Success"},
                                            {"Diagnostics", plistx::Dictionary{{"Name", name}}}}));
  };
}

TEST(OpenDiagnostics, RetriesThenFallsBack) {
  // The two errors differ only in their code: a dial refused with 3 is tried again, while one
  // refused with 2 moves straight on to the older name.
  const Error refused = usbmux::resultError("Connect", 3);
  const Error gone = usbmux::resultError("Connect", 2);
  const Error notAllowed = Error::compose("lockdown: service not allowed: x (InvalidService)",
                                          {lockdown::ErrServiceNotAllowed});
  // Pauses fall only between tries, so three refused dials make two pauses, with none before the
  // change of name.
  struct Case {
    const char* name;
    std::vector<Error> dialRefusals;   // of the first name
    std::vector<Error> startRefusals;  // of the first name
    bool oldServes;
    std::vector<std::string> wantLog;
    int wantPauses;
    std::string wantRelay;  // empty: the opening fails
    std::string wantText;
  };
  const std::string r = kRelay, o = kOld;
  const Case cases[] = {
      {"first try", {}, {}, true, {"start " + r, "dial " + r}, 0, r, ""},
      {"port ready on the third try",
       {refused, refused},
       {},
       true,
       {"start " + r, "dial " + r, "start " + r, "dial " + r, "start " + r, "dial " + r},
       2,
       r,
       ""},
      {"refused three times, older name works",
       {refused, refused, refused},
       {},
       true,
       {"start " + r, "dial " + r, "start " + r, "dial " + r, "start " + r, "dial " + r,
        "start " + o, "dial " + o},
       2,
       o,
       ""},
      {"both fail: the first name's error",
       {refused, refused, refused},
       {},
       false,
       {"start " + r, "dial " + r, "start " + r, "dial " + r, "start " + r, "dial " + r,
        "start " + o},
       2,
       "",
       "usbmux Connect: connection refused by device (3)"},
      {"other dial error is not retried",
       {gone},
       {},
       true,
       {"start " + r, "dial " + r, "start " + o, "dial " + o},
       0,
       o,
       ""},
      {"refused start is not retried",
       {},
       {notAllowed},
       false,
       {"start " + r, "start " + o},
       0,
       "",
       "lockdown: service not allowed: x (InvalidService)"},
  };
  // Each case gets a new host, so no queued refusal or log entry carries over to the next one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::FakeHost host;
    host.serve(kRelay, relayNamed(kRelay));
    // Without this the older name fails at its start, which is why those logs end in "start" with
    // no "dial" after it.
    if (c.oldServes) host.serve(kOld, relayNamed(kOld));
    // One dial uses up one queued refusal. Two of them let the third try through; three use up
    // every try of the first name.
    for (const Error& e : c.dialRefusals) host.refuseDial(kRelay, e);
    // The first name is still served behind its refusal, so a wrongly repeated start would succeed
    // and show up in the log.
    for (const Error& e : c.startRefusals) host.refuseStart(kRelay, e);
    std::vector<Clock::duration> pauses;
    // The pause is passed in and only recorded, so the test never really waits.
    auto opened = OpenDiagnostics(host, [&](Clock::duration d) { pauses.push_back(d); });
    // The exact order matters: the service is started anew before each dial, not just dialled
    // again.
    EXPECT_THAT(host.log(), ElementsAreArray(c.wantLog));
    EXPECT_EQ(pauses, std::vector<Clock::duration>(c.wantPauses, std::chrono::seconds(1)));
    if (c.wantRelay.empty()) {
      ASSERT_FALSE(opened);
      EXPECT_EQ(opened.error().text(), c.wantText);
      continue;
    }
    ASSERT_TRUE(opened) << opened.error().text();
    auto all = opened->All();
    ASSERT_TRUE(all) << all.error().text();
    // All() gives back the inner Diagnostics dictionary alone, without the Status beside it.
    EXPECT_EQ(*all, (plistx::Dictionary{{"Name", c.wantRelay}}));
  }
}

}  // namespace
}  // namespace velkaro::services
