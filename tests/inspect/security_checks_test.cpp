/*
 * Checks the verdicts on activation, locks, management, jailbreak signs, baseband and setup. Table
 * rows apply one change to the base phone and give the value, status and detail expected under one
 * check title; an empty list means that no such check may appear. Much of the expected wording is
 * built from the message catalogue, so it follows the catalogue, while literals such as "Off" pin
 * the text itself. A last test follows flagged apps and profiles into the report's own lists.
 */
#include <gtest/gtest.h>

#include "inspect/analysis/analyze.h"
#include "locales/messages.h"
#include "phone_fixture.h"

namespace velkaro::inspect {
namespace {

using namespace testing;
using plistx::Dictionary;

// Built without the catalogue: formatting waits until a test runs, after static set-up.
const locales::Messages m{"en"};

services::Profile profile(std::string id, std::string name, std::string org, bool mdm) {
  return {std::move(id), std::move(name), std::move(org), mdm, false};
}

// Removing the com.apple.fmip domain leaves NVRAM as the source for the Activation Lock check. The
// whole NonVolatileRAM dictionary is replaced, and a null account leaves its key out altogether,
// which differs from an empty account.
void nvramFindMy(RawData& r, const char* locked, const char* account) {
  r.Domains.erase("com.apple.fmip");
  Dictionary ram{{"fm-activation-locked", locked}};
  if (account) ram["fm-account-masked"] = account;
  r.Root["NonVolatileRAM"] = ram;
}

// Many rows separate "no" from "not known": when a source is gone the status must be Unknown, not
// Pass. For the NVRAM flag, "yes" warns, "NO" passes with its spelling kept in the detail, and an
// empty flag counts as not known.
TEST(SecurityChecks, OneChangeToTheBasePhone) {
  const CheckCase cases[] = {
      {"activated", [](RawData&) {}, "Activation", {{m.ActivationActivated(), Status::Pass, ""}}},
      {"factory activated",
       [](RawData& r) { r.Root["ActivationState"] = "FactoryActivated"; },
       "Activation",
       {{m.ActivationFactory(), Status::Warn, m.ActivationFactoryDetail()}}},
      {"odd activation state",
       [](RawData& r) { r.Root["ActivationState"] = "Weird"; },
       "Activation",
       {{"Weird", Status::Warn, m.ActivationOtherDetail()}}},
      {"Find My off", [](RawData&) {}, "Activation Lock", {{"Off", Status::Pass, ""}}},
      {"NVRAM says locked, with account",
       [](RawData& r) { nvramFindMy(r, "yes", "j***@icloud.com"); },
       "Activation Lock",
       {{m.FindMyOn(), Status::Warn,
         m.JoinSentences(
             m.JoinList("NVRAM fm-activation-locked = yes", m.FindMyAccount("j***@icloud.com")),
             m.FindMyOnDetail())}}},
      {"NVRAM says NO",
       [](RawData& r) { nvramFindMy(r, "NO", nullptr); },
       "Activation Lock",
       {{"Off", Status::Pass, "NVRAM fm-activation-locked = NO"}}},
      {"empty NVRAM flag is not reported",
       [](RawData& r) { nvramFindMy(r, "", nullptr); },
       "Activation Lock",
       {{"", Status::Unknown, m.FindMyUnknown()}}},
      {"cloud says supervised over the chaperone domain",
       [](RawData& r) {
         // This row and the next show that a yes from either source is enough for supervision,
         // whatever the other says.
         r.MC->Cloud = Dictionary{{"IsSupervised", true}};
       },
       "Supervision",
       {{m.Supervised(), Status::Warn, m.SupervisedDetail()}}},
      {"cloud's no does not override the chaperone's yes",
       [](RawData& r) {
         r.Domains["com.apple.mobile.chaperone"]["DeviceIsChaperoned"] = true;
         r.MC->Cloud = Dictionary{{"IsSupervised", false}};
       },
       "Supervision",
       {{m.Supervised(), Status::Warn, m.SupervisedDetail()}}},
      {"supervision unknown",
       [](RawData& r) {
         // Both sources have to go before supervision becomes unknown, since either one could
         // answer.
         r.Domains.erase("com.apple.mobile.chaperone");
         r.MC.reset();
       },
       "Supervision",
       {{"", Status::Unknown, ""}}},
      {"profiles unread",
       [](RawData& r) { r.MC.reset(); },
       "Remote management (MDM)",
       {{"", Status::Unknown, m.ProfilesUnread()}}},
      {"mandatory enrolment without organisation",
       [](RawData& r) {
         // Being mandatory is enough to count as enrolled, even with no organisation to name.
         r.MC->Cloud = Dictionary{{"IsMandatory", true}};
       },
       "Remote management (MDM)",
       {{m.MdmEnrolled(), Status::Fail, m.MdmEnrolledDetail()}}},
      {"enrolment names the organisation",
       [](RawData& r) {
         // An organisation name alone also counts as enrolment, and it is appended to the value.
         r.MC->Cloud = Dictionary{{"OrganizationName", "Acme"}};
       },
       "Remote management (MDM)",
       {{m.MdmEnrolled() + " · Acme", Status::Fail, m.MdmEnrolledDetail()}}},
      {"first of two management profiles",
       [](RawData& r) {
         // The first profile is skipped because its management flag is false. Of the two that have
         // it, list order decides, so "First MDM" is named. A management profile warns, whereas
         // cloud enrolment fails.
         r.MC->Profiles = {profile("a", "", "", false), profile("b", "First MDM", "Org", true),
                           profile("c", "Second MDM", "", true)};
       },
       "Remote management (MDM)",
       {{m.MdmProfile("First MDM") + " · Org", Status::Warn, m.MdmProfileDetail()}}},
      {"profiles counted, unnamed by identifier",
       [](RawData& r) {
         // A profile with an empty name is listed by its identifier, so the detail has an entry
         // for both.
         r.MC->Profiles = {profile("com.example.wifi", "", "", false),
                           profile("b", "VPN", "", false)};
       },
       "Configuration profiles",
       {{"2 profiles", Status::Info, "com.example.wifi, VPN"}}},
      {"no profiles", [](RawData&) {}, "Configuration profiles", {{"None", Status::Pass, ""}}},
      {"Sileo twice and afc2",
       [](RawData& r) {
         // The two apps differ in identifier but share a name, and the name is expected twice, so
         // names are not merged. The AFC2 finding comes before the apps.
         r.AFC2 = true;
         r.Apps.push_back({"org.coolstar.SileoStore", "Sileo", "2", "User", 0});
         r.Apps.push_back({"org.coolstar.sileo", "Sileo", "2", "User", 0});
       },
       "Jailbreak",
       {{m.JailbreakFound(), Status::Fail,
         m.JoinClauses(m.JailbreakAFC2(), m.JailbreakApps("Sileo, Sileo"))}}},
      {"nothing found",
       [](RawData& r) { r.Apps.clear(); },
       "Jailbreak",
       {{m.ValueNotFound(), Status::Pass, m.JailbreakNone()}}},
      {"app list failed, afc2 absent",
       [](RawData& r) { r.AppsErr = Error("boom"); },
       "Jailbreak",
       {{m.ValueNotFoundIncomplete(), Status::Unknown, m.JailbreakNoApps()}}},
      {"app list failed, afc2 unknown",
       [](RawData& r) {
         // With both sources gone the value is empty. When just one is gone, as in the rows around
         // this one, the value says that nothing was found but the search was incomplete. An empty
         // app list without an error counts as read and can still pass.
         r.AppsErr = Error("boom");
         r.AFC2.reset();
       },
       "Jailbreak",
       {{"", Status::Unknown, m.JailbreakUnread()}}},
      {"afc2 unknown",
       [](RawData& r) { r.AFC2.reset(); },
       "Jailbreak",
       {{m.ValueNotFoundIncomplete(), Status::Unknown, m.JailbreakNoAFC2()}}},
      {"boot-args",
       [](RawData& r) {
         // The arguments are shown with their surrounding spaces. Spaces matter just in the next
         // row, where a value made of nothing else yields no check.
         r.Root["NonVolatileRAM"] = Dictionary{{"boot-args", " -v "}};
       },
       "Boot arguments",
       {{" -v ", Status::Warn, m.BootArgsDetail()}}},
      {"blank boot-args",
       [](RawData& r) {
         r.Root["NonVolatileRAM"] = Dictionary{{"boot-args", "  "}};
       },
       "Boot arguments",
       {}},
      {"developer mode",
       [](RawData& r) { r.Domains["com.apple.security.mac.amfi"]["DeveloperModeStatus"] = true; },
       "Developer Mode",
       {{"On", Status::Info, m.DeveloperModeDetail()}}},
      {"baseband not ready",
       [](RawData& r) { r.Root["BasebandStatus"] = "BBInfoNotAvailable"; },
       "Baseband",
       {{"5.00.00", Status::Warn, m.BasebandNotReady("BBInfoNotAvailable")}}},
      {"no baseband version",
       [](RawData& r) { r.Root.erase("BasebandVersion"); },
       "Baseband",
       {{m.ValueNotRead(), Status::Fail, m.BasebandMissing()}}},
      {"operator-locked SIM",
       [](RawData& r) { r.Root["SIMStatus"] = "kCTSIMSupportSIMStatusOperatorLocked"; },
       "SIM card",
       {{"OperatorLocked", Status::Info, "kCTSIMSupportSIMStatusOperatorLocked"}}},
      {"no cellular, no SIM check",
       [](RawData& r) { r.Root["TelephonyCapability"] = false; },
       "SIM card",
       {}},
      {"cellular from the IMEI alone",
       [](RawData& r) { r.Root.erase("TelephonyCapability"); },
       "Baseband",
       {{"5.00.00", Status::Pass, ""}}},
      {"setup unfinished",
       [](RawData& r) { r.Domains["com.apple.PurpleBuddy"]["SetupDone"] = false; },
       "Setup Assistant",
       {{m.SetupUnfinished(), Status::Info, m.SetupUnfinishedDetail()}}},
      {"setup done", [](RawData&) {}, "Setup Assistant", {}},
  };
  expectChecks(cases);
}

TEST(SecurityChecks, FlaggedAppsAndProfilesReachTheReport) {
  RawData raw = basePhone();
  // The base phone already has one app, so this makes two. AppCount takes in both, while Apps
  // holds just the flagged one together with its reason.
  raw.Apps.push_back({"com.saurik.Cydia", "Cydia", "1.1", "System", 0});
  raw.MC->Profiles = {profile("com.mdm", "MDM", "Acme", true)};
  const Report r = Analyze(raw, analysisTime(), "en");
  EXPECT_EQ(r.AppCount, 2);
  // ASSERT stops the test here if the size is wrong, so the indexing below cannot run past the
  // end.
  ASSERT_EQ(r.Apps.size(), 1u);
  EXPECT_EQ(r.Apps[0].BundleID, "com.saurik.Cydia");
  EXPECT_EQ(r.Apps[0].Reason, m.JailbreakApp("Cydia"));
  ASSERT_EQ(r.Profiles.size(), 1u);
  EXPECT_TRUE(r.Profiles[0].MDM);
  EXPECT_EQ(r.Profiles[0].Organization, "Acme");
}

}  // namespace
}  // namespace velkaro::inspect
