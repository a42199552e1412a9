// Scrubbing: subscriber identifiers go at any depth of the lockdown values and MobileGestalt,
// foreign account names become "(other)", and nothing else is touched.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "collect_sim.h"
#include "inspect/collect/collect.h"
#include "inspect/collect/scrub.h"
#include "plistx/plist.h"

namespace velkaro::inspect {
namespace {

using plistx::Array;
using plistx::Dictionary;

// Subscriber keys hidden at several depths, beside look-alikes that must stay.
Dictionary nestedSubscriberKeys() {
  // A digit suffix still counts as a match (ICCID2, PhoneNumber12), while a letter after the name
  // (IMSIx) or a word before it (MyPhoneNumber) does not. The direct test and the full run both
  // use this tree, so a change here must be carried into the expected values of both.
  return Dictionary{
      {"CarrierBundleInfoArray",
       Array{Dictionary{{"IMSI", "228011234567890"},
                        {"ICCID2", "8941000000000000002"},
                        {"CFBundleIdentifier", "com.apple.Swisscom_ch"},
                        {"Nested", Dictionary{{"PhoneNumber", "+41 79 123 45 67"},
                                              {"PhoneNumber12", "+41 79 000 00 00"}}}}}},
      {"IMSIx", "kept: not a subscriber key"},
      {"MyPhoneNumber", "kept: the pattern is anchored"},
      {"IntegratedCircuitCardIdentity", "8941000000000000001"},
  };
}

TEST(CollectScrub, SubscriberKeysGoAtAnyDepth) {
  // Subscriber keys sit at the top level of Root and Gestalt, and inside an array and a nested
  // dictionary in the domain, so one call to scrub has to cover each of these places.
  RawData r;
  r.Root = {{"InternationalMobileSubscriberIdentity", "228011234567890"},
            {"SerialNumber", "F2LXK0AAPLJ1"}};
  r.Domains["com.apple.mobile.internal"] = nestedSubscriberKeys();
  r.Gestalt = Dictionary{{"ICCID", "8941"}, {"HWModelStr", "D17AP"}};
  r.DiagAll = Dictionary{{"IMSI", "left: the relay's answers are not scrubbed"}};
  // The record is edited in place, so the checks below read the same r that was filled above.
  scrub(r);

  EXPECT_EQ(r.Root, (Dictionary{{"SerialNumber", "F2LXK0AAPLJ1"}}));
  EXPECT_EQ(r.Gestalt, (Dictionary{{"HWModelStr", "D17AP"}}));
  // Only the matching keys are removed, not the containers around them: Nested loses both of its
  // entries yet stays as an empty dictionary, and the array keeps its one element.
  EXPECT_EQ(r.Domains["com.apple.mobile.internal"],
            (Dictionary{{"CarrierBundleInfoArray",
                         Array{Dictionary{{"CFBundleIdentifier", "com.apple.Swisscom_ch"},
                                          {"Nested", Dictionary{}}}}},
                        {"IMSIx", "kept: not a subscriber key"},
                        {"MyPhoneNumber", "kept: the pattern is anchored"}}));
  EXPECT_TRUE(r.DiagAll->contains("IMSI"));
}

TEST(CollectScrub, ForeignAccountsBecomeOther) {
  RawData r;
  // Contacts mixes the two lists that are rewritten with one that is not (Other). The integer 7
  // covers an element that is no string, and Notes has the right key holding a plain string
  // instead of an array.
  r.Domains["com.apple.mobile.data_sync"] = {
      {"Contacts", Dictionary{{"AccountNames", Array{"iCloud", "anna@gmail.com", "Exchange"}},
                              {"Sources", Array{"CardDAV", "iCloud", 7}},
                              {"Other", Array{"kept@example.com"}}}},
      {"Notes", Dictionary{{"AccountNames", "not an array: left as it is"}}},
      {"Version", 3},
  };
  // The same key in another domain must survive, which ties the rule to the data_sync domain and
  // not to the key name alone.
  r.Domains["com.apple.mobile.backup"] = {{"AccountNames", Array{"kept@example.com"}}};
  scrub(r);

  // Replacement goes element by element, so length and order stay: CardDAV, iCloud, 7 becomes
  // (other), iCloud, (other). Only iCloud keeps its name here.
  EXPECT_EQ(
      r.Domains["com.apple.mobile.data_sync"],
      (Dictionary{{"Contacts", Dictionary{{"AccountNames", Array{"iCloud", "(other)", "(other)"}},
                                          {"Sources", Array{"(other)", "iCloud", "(other)"}},
                                          {"Other", Array{"kept@example.com"}}}},
                  {"Notes", Dictionary{{"AccountNames", "not an array: left as it is"}}},
                  {"Version", 3}}));
  EXPECT_EQ(r.Domains["com.apple.mobile.backup"],
            (Dictionary{{"AccountNames", Array{"kept@example.com"}}}));
}

// A phone whose domains carry subscriber keys deep inside and whose accounts name other
// services: the run's record holds none of them.
class CollectScrubRun : public testing::WithSampleFixtures {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's directories.
    fixtures =
        std::filesystem::temp_directory_path() / ("velkaro-scrub-" + std::to_string(::getpid()));
    const auto phone = fixtures / "phones" / "anna-iphone-13";
    // Only the parent is made here; the recursive copy creates the phone's own directory. The copy
    // has no overwrite option, so it fails on files that are already there.
    std::filesystem::create_directories(phone.parent_path());
    std::filesystem::copy(devsim::sampleFixtures() / "phones" / "anna-iphone-13", phone,
                          std::filesystem::copy_options::recursive);
    auto xml = plistx::encodeXML(nestedSubscriberKeys());
    ASSERT_TRUE(xml);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the simulator starts. Binary mode keeps the encoded bytes unchanged on every
    // platform.
    std::ofstream(phone / "lockdown" / "com.apple.mobile.internal.plist", std::ios::binary)
        .write(reinterpret_cast<const char*>(xml->data()),
               static_cast<std::streamsize>(xml->size()));
    // Started last, so that the simulator sees the replaced plist and not the sample's own.
    startOn(fixtures);
  }
  void TearDown() override {
    // The base class is torn down while the directory its simulator was started on still exists;
    // the files go afterwards.
    WithSampleFixtures::TearDown();
    std::filesystem::remove_all(fixtures);
  }
  // This test's private copy of the sample phone, made in SetUp and deleted in TearDown, so the
  // shared samples are never altered.
  std::filesystem::path fixtures;
};

TEST_F(CollectScrubRun, RecordLeavesTheRunScrubbed) {
  pair(testing::kAnna);
  auto record = CollectInfo(opener(testing::kAnna));
  ASSERT_TRUE(record) << record.error().text();

  for (const char* key :
       {"PhoneNumber", "IntegratedCircuitCardIdentity", "InternationalMobileSubscriberIdentity"})
    EXPECT_FALSE(record->Root.contains(key)) << key;
  const Dictionary& internal = record->Domains.at("com.apple.mobile.internal");
  const auto* carriers = internal.at("CarrierBundleInfoArray").get<Array>();
  ASSERT_NE(carriers, nullptr);
  // The same outcome as in the direct test, now after the values have passed through the plist
  // file, the simulator and the collection run.
  EXPECT_EQ((*carriers)[0], (Dictionary{{"CFBundleIdentifier", "com.apple.Swisscom_ch"},
                                        {"Nested", Dictionary{}}}));
  EXPECT_TRUE(internal.contains("IMSIx"));

  const Dictionary& sync = record->Domains.at("com.apple.mobile.data_sync");
  // These accounts come from the sample phone's own files, as SetUp replaces only the internal
  // domain.
  EXPECT_EQ(sync.at("Calendars"), (Dictionary{{"AccountNames", Array{"iCloud", "(other)"}},
                                              {"Sources", Array{"iCloud", "(other)"}}}));
}

}  // namespace
}  // namespace velkaro::inspect
