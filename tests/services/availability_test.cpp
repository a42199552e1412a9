// ServiceAvailable: the device's consent to start a service is what counts.
#include "services/availability.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fake_host.h"
#include "lockdown/errors.h"
#include "usbmux/errors.h"

namespace velkaro::services {
namespace {

TEST(ServiceAvailable, Table) {
  // It carries ErrServiceNotAllowed as its cause, and such a refusal is an answer: the result is
  // false, without an error.
  const Error prohibited =
      Error::compose("lockdown: service not allowed: com.apple.afc2 (ServiceProhibited)",
                     {lockdown::ErrServiceNotAllowed});
  const Error timedOut = Error::wrap("lockdown", Error(ErrTimeout));
  struct Case {
    const char* name;
    bool serves;
    std::optional<Error> startRefusal, dialRefusal;
    bool want;
    const char* wantText;  // empty: no error
    std::vector<std::string> wantLog;
  };
  // A successful start decides for true, even when the port then refuses the connection. A failure
  // that is no refusal, like the timeout, says nothing about consent and comes back as an error.
  const Case cases[] = {
      {"started and reached",
       true,
       {},
       {},
       true,
       "",
       {"start com.apple.afc2", "dial com.apple.afc2"}},
      {"started, port refused",
       true,
       {},
       usbmux::resultError("Connect", 3),
       true,
       "",
       {"start com.apple.afc2", "dial com.apple.afc2"}},
      {"prohibited", true, prohibited, {}, false, "", {"start com.apple.afc2"}},
      {"unknown to the device", false, {}, {}, false, "", {"start com.apple.afc2"}},
      {"lockdown failed",
       true,
       timedOut,
       {},
       false,
       "lockdown: i/o timeout",
       {"start com.apple.afc2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::FakeHost host;
    // A name that is not served is refused by the fake host itself, so "unknown to the device"
    // needs no startRefusal.
    if (c.serves) host.serve("com.apple.afc2", [](Stream&) {});
    if (c.startRefusal) host.refuseStart("com.apple.afc2", *c.startRefusal);
    if (c.dialRefusal) host.refuseDial("com.apple.afc2", *c.dialRefusal);
    auto got = ServiceAvailable(host, "com.apple.afc2");
    // The log also proves that no dial is tried after a failed start.
    EXPECT_THAT(host.log(), ::testing::ElementsAreArray(c.wantLog));
    if (*c.wantText == '\0') {
      ASSERT_TRUE(got) << got.error().text();
      EXPECT_EQ(*got, c.want);
    } else {
      ASSERT_FALSE(got);
      EXPECT_EQ(got.error().text(), c.wantText);
      // Holds because the one failing row is a timeout; a new row with another error would need
      // its own check here.
      EXPECT_TRUE(isTimeout(got.error()));
    }
  }
}

}  // namespace
}  // namespace velkaro::services
