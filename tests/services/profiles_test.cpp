// ReadMC: profiles from the ordered identifiers and the metadata, and the cloud configuration,
// whose failure does not spoil the profiles.
#include "services/profiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fake_host.h"
#include "plistx/plist.h"
#include "services/errors.h"

namespace velkaro::services {
namespace {

using plistx::Array;
using plistx::Dictionary;

// A profile service answering each request type from `answers`; a missing one hangs up.
testing::FakeHost::Handler profileService(std::map<std::string, Dictionary> answers,
                                          std::vector<Dictionary>* seen) {
  // The answers are copied into the handler, but `seen` is written through a pointer from the
  // host's thread. It must outlive the host, whose destructor joins that thread, so the tests
  // declare it before the host.
  return [answers, seen](Stream& s) {
    // One connection carries both requests, so the handler keeps reading until the client closes
    // or a request has no answer.
    for (;;) {
      auto req = plistx::ReadFramed(s);
      if (!req) return;
      // Recorded before the lookup, so a request that gets no answer is still seen.
      seen->push_back(*req);
      // A request type that is not a string becomes "", which no test lists, and so ends in a
      // hang-up as well.
      auto it = answers.find(plistx::String(req->at("RequestType")).value_or(""));
      if (it == answers.end() || !plistx::WriteFramed(s, plistx::Value(it->second))) return;
    }
  };
}

std::vector<std::string> ids(const MCInfo& info) {
  std::vector<std::string> out;
  for (const Profile& p : info.Profiles) out.push_back(p.Identifier);
  return out;
}

TEST(ReadMC, ProfilesInOrderThenTheMetadataOnlyOnes) {
  // The list mixes the odd inputs: an identifier given twice, a number among the strings, one
  // identifier without metadata, and two metadata entries missing from the order, of which one is
  // not even a dictionary.
  const Dictionary list{
      {"Status", "Acknowledged"},
      {"OrderedIdentifiers", Array{"com.corp.mdm", "com.corp.wifi", "com.corp.mdm", 7}},
      {"ProfileMetadata",
       Dictionary{{"com.corp.mdm", Dictionary{{"PayloadDisplayName", "Corp MDM"},
                                              {"PayloadOrganization", "Corp"},
                                              {"IsMDMProfile", true},
                                              {"PayloadRemovalDisallowed", true}}},
                  {"z.vpn", Dictionary{{"PayloadDisplayName", "VPN"}, {"IsMDMProfile", "yes"}}},
                  {"a.cert", "not a dictionary"}}}};
  const Dictionary cloud{{"IsSupervised", true}, {"OrganizationName", "Corp"}};
  std::vector<Dictionary> seen;
  testing::FakeHost host;
  host.serve("com.apple.mobile.MCInstall",
             profileService({{"GetProfileList", list},
                             {"GetCloudConfiguration", {{"CloudConfiguration", cloud}}}},
                            &seen));
  auto got = ReadMC(host);
  ASSERT_TRUE(got) << got.error().text();
  // Five entries become four profiles: the repeated com.corp.mdm and the 7 drop out, leaving two,
  // then the metadata-only ones follow with a.cert before z.vpn, although the answer was built the
  // other way round. Unusable metadata does not remove a.cert.
  EXPECT_THAT(ids(*got),
              ::testing::ElementsAre("com.corp.mdm", "com.corp.wifi", "a.cert", "z.vpn"));
  const Profile& mdm = got->Profiles[0];
  EXPECT_EQ(mdm.DisplayName, "Corp MDM");
  EXPECT_EQ(mdm.Organization, "Corp");
  EXPECT_TRUE(mdm.IsMDM);
  EXPECT_TRUE(mdm.RemovalDisallowed);
  EXPECT_EQ(got->Profiles[1].DisplayName, "") << "listed without metadata";
  EXPECT_EQ(got->Profiles[3].DisplayName, "VPN");
  EXPECT_FALSE(got->Profiles[3].IsMDM) << "only a boolean counts";
  // The raw answer is kept whole, including the Status and the entries that gave no profile.
  EXPECT_EQ(got->RawProfiles, list);
  ASSERT_TRUE(got->Cloud);
  EXPECT_EQ(*got->Cloud, cloud);
  // Exactly two requests, the list first; the cloud configuration is asked for on the same
  // connection.
  EXPECT_EQ(seen, (std::vector<Dictionary>{{{"RequestType", "GetProfileList"}},
                                           {{"RequestType", "GetCloudConfiguration"}}}));
}

TEST(ReadMC, CloudConfigurationOnlyWhenGivenAndNotEmpty) {
  struct Case {
    const char* name;
    std::optional<Dictionary> answer;  // none: the service hangs up
    bool wantCloud;
  };
  // What decides is whether the dictionary has entries, not what they say: IsSupervised set to
  // false still counts as a configuration.
  const Case cases[] = {
      {"empty", Dictionary{{"CloudConfiguration", Dictionary{}}}, false},
      {"of another kind", Dictionary{{"CloudConfiguration", "x"}}, false},
      {"absent", Dictionary{{"Status", "Acknowledged"}}, false},
      {"not answered", std::nullopt, false},
      {"one entry", Dictionary{{"CloudConfiguration", Dictionary{{"IsSupervised", false}}}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::map<std::string, Dictionary> answers{
        {"GetProfileList", {{"OrderedIdentifiers", Array{}}}}};
    // With the key left out, the handler hangs up on the second request, after the list has
    // already been answered.
    if (c.answer) answers["GetCloudConfiguration"] = *c.answer;
    std::vector<Dictionary> seen;
    testing::FakeHost host;
    host.serve("com.apple.mobile.MCInstall", profileService(answers, &seen));
    auto got = ReadMC(host);
    // This holds for the hang-up too: losing the second answer costs only Cloud.
    ASSERT_TRUE(got) << got.error().text();
    EXPECT_EQ(got->Cloud.has_value(), c.wantCloud);
    EXPECT_TRUE(got->Profiles.empty());
  }
}

TEST(ReadMC, Failures) {
  {
    // Nothing is served here, so the failure comes from starting the service and no connection is
    // made.
    testing::FakeHost host;
    auto got = ReadMC(host);
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().text(),
              "lockdown: service not allowed: com.apple.mobile.MCInstall (InvalidService)");
  }
  {
    // The service starts but hangs up on the very first request. Unlike a lost cloud
    // configuration, a lost profile list fails the whole call.
    std::vector<Dictionary> seen;
    testing::FakeHost host;
    host.serve("com.apple.mobile.MCInstall", profileService({}, &seen));
    auto got = ReadMC(host);
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().text(), "EOF");
  }
}

TEST(ReadMC, ListPastTheBoundIsCutWithATooLargeError) {
  struct Case {
    const char* name;
    std::size_t count;
    std::size_t nameBytes;
    std::size_t kept;
  };
  // The count bound is inclusive: exactly kMaxProfiles is no cut. In the last case each name takes
  // a sixteenth of the byte bound, so fifteen fit with room for the other bytes counted, and a
  // sixteenth would use up that room.
  const Case cases[] = {
      {"at the count bound", kMaxProfiles, 1, kMaxProfiles},
      {"one past the count bound", kMaxProfiles + 1, 1, kMaxProfiles},
      {"past the byte bound", 40, kMaxProfileBytes / 16, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Array order;
    Dictionary metadata;
    for (std::size_t i = 0; i < c.count; ++i) {
      // Distinct identifiers keep the removal of duplicates from lowering the count.
      const std::string id = "p" + std::to_string(i);
      order.emplace_back(id);
      metadata[id] = Dictionary{{"PayloadDisplayName", std::string(c.nameBytes, 'n')}};
    }
    std::vector<Dictionary> seen;
    testing::FakeHost host;
    host.serve("com.apple.mobile.MCInstall",
               profileService({{"GetProfileList",
                                {{"OrderedIdentifiers", order}, {"ProfileMetadata", metadata}}}},
                              &seen));
    auto got = ReadMC(host);
    ASSERT_TRUE(got) << got.error().text();
    EXPECT_EQ(got->Profiles.size(), c.kept);
    const bool cut = c.kept < c.count;
    // Being cut is not a failure: ReadMC still succeeds with the profiles that fit and reports the
    // cut beside them.
    ASSERT_EQ(got->Cut.has_value(), cut);
    if (!cut) continue;
    // The pointer is null when the error is of another kind, so it is checked before it is read.
    const auto* big = as<TooLarge>(*got->Cut);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->what, TooLarge::What::Profiles);
    // A cut list comes without the raw answer, which would otherwise carry everything past the
    // bound.
    EXPECT_TRUE(got->RawProfiles.empty());
  }
}

}  // namespace
}  // namespace velkaro::services
