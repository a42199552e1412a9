// ListApps: the Browse request, apps gathered over several replies, and errors that keep the
// apps gathered so far.
#include "services/apps.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fake_host.h"
#include "plistx/plist.h"

namespace velkaro::services {
namespace {

using plistx::Array;
using plistx::Dictionary;

struct Script {
  std::vector<Dictionary> replies;
  bool closeAfter = false;  // hang up after the replies instead of waiting
};

// An installation proxy that records the request and sends the scripted replies.
testing::FakeHost::Handler proxy(Script script, Dictionary* seen) {
  // The script is captured by value because the handler runs after this function has returned. The
  // request goes out through a bare pointer, so the caller's dictionary must outlive the host.
  return [script, seen](Stream& s) {
    auto req = plistx::ReadFramed(s);
    if (req) *seen = *req;
    // A failed write means the client has gone, and the rest of the script is dropped.
    for (const Dictionary& r : script.replies)
      if (!plistx::WriteFramed(s, plistx::Value(r))) return;
    if (script.closeAfter) return;
    // Holding the stream open forces the client to stop at the "Complete" status by itself; a
    // client that read on until the end of the stream would hang here.
    std::uint8_t b;
    (void)s.readSome(std::span(&b, 1));  // until the client closes
  };
}

std::vector<std::string> names(const std::vector<App>& apps) {
  std::vector<std::string> out;
  for (const App& a : apps) out.push_back(a.Name);
  return out;
}

TEST(ListApps, BrowsesEveryReplyUntilComplete) {
  // An empty display name counts as missing, so CFBundleName is used. Without a dynamic size the
  // disk usage is the static 1000 alone.
  const Dictionary camera{{"CFBundleIdentifier", "com.example.camera"},
                          {"CFBundleDisplayName", ""},
                          {"CFBundleName", "Camera+"},
                          {"CFBundleShortVersionString", "4.2"},
                          {"ApplicationType", "User"},
                          {"StaticDiskUsage", 1000}};
  // The display name wins over CFBundleName when it has text, and the two sizes add up: 2000 + 345
  // = 2345.
  const Dictionary sileo{{"CFBundleIdentifier", "org.coolstar.sileo"},
                         {"CFBundleDisplayName", "Sileo"},
                         {"CFBundleName", "SileoBundle"},
                         {"StaticDiskUsage", 2000},
                         {"DynamicDiskUsage", 345}};
  // Values of the wrong kind become empty strings, and the app itself is kept.
  const Dictionary odd{
      {"CFBundleIdentifier", 5}, {"CFBundleName", "Odd"}, {"ApplicationType", true}};
  // Four list entries yield three apps, since the bare string is skipped. The last reply carries
  // both the final status and an app, so its list must be gathered before the loop ends.
  Script script{{
      {{"Status", "BrowsingApplications"}, {"CurrentList", Array{camera, "not an app"}}},
      {{"Status", "BrowsingApplications"}, {"CurrentList", Array{sileo}}},
      {{"Status", "Complete"}, {"CurrentList", Array{odd}}},
  }};
  // Declared before the host so that it is destroyed after it, as the handler writes through this
  // pointer.
  Dictionary seen;
  testing::FakeHost host;
  host.serve("com.apple.mobile.installation_proxy", proxy(script, &seen));
  AppListing got = ListApps(host);
  ASSERT_FALSE(got.Err) << got.Err->text();
  ASSERT_EQ(got.Apps.size(), 3u);
  EXPECT_THAT(names(got.Apps), ::testing::ElementsAre("Camera+", "Sileo", "Odd"));
  const App& first = got.Apps[0];
  EXPECT_EQ(first.BundleID, "com.example.camera");
  EXPECT_EQ(first.Version, "4.2");
  EXPECT_EQ(first.Type, "User");
  EXPECT_EQ(first.DiskUsage, 1000);
  EXPECT_EQ(got.Apps[1].DiskUsage, 2345);
  EXPECT_EQ(got.Apps[2].BundleID, "");
  EXPECT_EQ(got.Apps[2].Type, "");

  const Dictionary want{
      {"Command", "Browse"},
      {"ClientOptions",
       Dictionary{
           {"ApplicationType", "Any"},
           {"ReturnAttributes", Array{"CFBundleIdentifier", "CFBundleDisplayName", "CFBundleName",
                                      "CFBundleShortVersionString", "ApplicationType",
                                      "StaticDiskUsage", "DynamicDiskUsage"}}}}};
  // Whole dictionaries are compared, so an added key, a missing one or a reordered attribute list
  // fails the test.
  EXPECT_EQ(seen, want);
}

TEST(ListApps, ErrorsKeepTheAppsGatheredSoFar) {
  const Dictionary app{{"CFBundleIdentifier", "a"}, {"CFBundleDisplayName", "A"}};
  const Dictionary browsing{{"Status", "BrowsingApplications"}, {"CurrentList", Array{app}}};
  struct Case {
    const char* name;
    Script script;
    const char* wantText;
    std::size_t wantApps;
  };
  // In the first case the failing reply has a list of its own, which is ignored: one app remains,
  // not two. A lost connection gives a plain "EOF" without the service prefix. The last reply has
  // no list at all, and that is accepted.
  const Case cases[] = {
      {"device error mid-way",
       {{browsing, {{"Error", "InstallationLookupFailed"}, {"CurrentList", Array{app}}}}},
       "installation_proxy: InstallationLookupFailed",
       1},
      {"connection lost mid-way", {{browsing}, true}, "EOF", 1},
      {"empty error word is no error",
       {{browsing, {{"Error", ""}, {"Status", "Complete"}}}},
       "",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dictionary seen;
    testing::FakeHost host;
    host.serve("com.apple.mobile.installation_proxy", proxy(c.script, &seen));
    AppListing got = ListApps(host);
    EXPECT_EQ(got.Apps.size(), c.wantApps);
    if (*c.wantText == '\0') {
      EXPECT_FALSE(got.Err) << got.Err->text();
    } else {
      ASSERT_TRUE(got.Err);
      EXPECT_EQ(got.Err->text(), c.wantText);
    }
  }
}

// Nothing is served here, so the start itself is refused, and the text gets no
// "installation_proxy" prefix.
TEST(ListApps, ServiceRefusalIsGivenUnchanged) {
  testing::FakeHost host;
  AppListing got = ListApps(host);
  EXPECT_TRUE(got.Apps.empty());
  ASSERT_TRUE(got.Err);
  EXPECT_EQ(got.Err->text(),
            "lockdown: service not allowed: com.apple.mobile.installation_proxy (InvalidService)");
}

}  // namespace
}  // namespace velkaro::services
