// Whole collection runs against the simulator's sample phones: what each stage puts into the
// record, the short run's subset, progress, and a caller's client reused and closed.
#include <gtest/gtest.h>

#include <vector>

#include "collect_sim.h"
#include "inspect/collect/collect.h"
#include "inspect/record/error_text.h"
#include "services/errors.h"

namespace velkaro::inspect {
namespace {

using testing::kAnna;
using testing::kBen;
using testing::kClara;
using CollectRun = testing::WithSampleFixtures;

std::string errorLines(const RawData& r) {
  std::string out;
  for (const auto& e : r.Errors) out += ErrorText("en", e.error()) + "\n";
  return out;
}

TEST_F(CollectRun, FullRunOnAnna) {
  pair(kAnna);
  std::vector<Step> progress;
  auto record = Collect(opener(kAnna), [&](Step s) { progress.push_back(s); });
  ASSERT_TRUE(record) << record.error().text();
  const RawData& r = *record;

  EXPECT_EQ(progress, (std::vector<Step>{StepDeviceInfo, StepDiagnostics, StepAnalytics, StepApps,
                                         StepJailbreak, StepProfiles}));
  EXPECT_EQ(opens, 1) << "one connection for a run nothing broke";
  EXPECT_EQ(r.UDID, kAnna.udid);
  EXPECT_TRUE(r.Errors.empty()) << errorLines(r);

  // Keys the whole-domain answer leaves out come from single reads; one the phone does not
  // know stays absent.
  for (const char* key : {"SerialNumber", "ProductionSOC", "NonVolatileRAM", "FusingStatus",
                          "SIMTrayStatus", "BasebandSerialNumber"})
    EXPECT_TRUE(r.Root.contains(key)) << key;
  EXPECT_FALSE(r.Root.contains("ReleaseType"));
  EXPECT_EQ(r.Domains.size(), 15u);

  // The power-source class answers with nothing on recent systems; the gauge entry has it all.
  ASSERT_TRUE(r.BatteryReg.has_value());
  EXPECT_TRUE(r.BatteryReg->contains("CycleCount"));
  EXPECT_TRUE(r.PlatformReg.has_value());
  EXPECT_TRUE(r.DiagAll.has_value());
  EXPECT_TRUE(r.Parts.contains("storage"));
  EXPECT_TRUE(r.Parts.contains("camera"));
  // iOS 17.5 has switched MobileGestalt off, so there is no factory block either.
  ASSERT_TRUE(r.GestaltErr.has_value());
  EXPECT_TRUE(is(*r.GestaltErr, services::ErrGestaltDisabled)) << r.GestaltErr->text();
  EXPECT_FALSE(r.Gestalt || r.SysCfg || r.SysCfgErr);
  EXPECT_TRUE(r.Analytics.has_value()) << (r.AnalyticsErr ? r.AnalyticsErr->text() : "");
  EXPECT_TRUE(r.AnalyticsScan.has_value());
  EXPECT_FALSE(r.Apps.empty());
  EXPECT_EQ(r.AFC2, std::optional<bool>(false));
  EXPECT_TRUE(r.MC.has_value());
  EXPECT_TRUE(r.inspected());
}

// Ben is jailbroken and knows no developer domain; Clara must be paired through her lock and
// trust prompts, wants the escrow bag for services and refuses afc2.
TEST_F(CollectRun, JailbrokenAndLockedPhones) {
  pair(kBen);
  auto ben = Collect(opener(kBen), nullptr);
  ASSERT_TRUE(ben) << ben.error().text();
  EXPECT_EQ(ben->AFC2, std::optional<bool>(true));
  EXPECT_FALSE(ben->Domains.contains("com.apple.xcode.developerdomain"));
  EXPECT_TRUE(ben->Errors.empty()) << errorLines(*ben) << "an unknown domain is no error";
  // iOS 16 still answers MobileGestalt, with the factory block as data.
  ASSERT_TRUE(ben->Gestalt.has_value()) << (ben->GestaltErr ? ben->GestaltErr->text() : "");
  EXPECT_TRUE(ben->Gestalt->contains("SerialNumber"));
  EXPECT_FALSE(ben->Gestalt->contains("SysCfg")) << "the block moves out of the answer";
  ASSERT_TRUE(ben->SysCfg.has_value()) << (ben->SysCfgErr ? ben->SysCfgErr->text() : "");
  EXPECT_TRUE(ben->SysCfg->contains("SrNm"));

  pair(kClara);
  auto clara = Collect(opener(kClara), nullptr);
  ASSERT_TRUE(clara) << clara.error().text();
  EXPECT_EQ(clara->AFC2, std::optional<bool>(false));
  EXPECT_TRUE(clara->BatteryReg.has_value()) << "the relay in TLS";
  EXPECT_TRUE(clara->Errors.empty()) << errorLines(*clara);
}

TEST_F(CollectRun, ShortRunReadsOnlyWhatTheOverviewNeeds) {
  pair(kAnna);
  auto record = CollectInfo(opener(kAnna));
  ASSERT_TRUE(record) << record.error().text();
  const RawData& r = *record;
  EXPECT_EQ(r.UDID, kAnna.udid);
  EXPECT_EQ(r.Domains.size(), 15u);
  EXPECT_TRUE(r.BatteryReg.has_value());
  EXPECT_EQ(r.Parts.size(), 1u);
  EXPECT_TRUE(r.Parts.contains("storage"));
  EXPECT_FALSE(r.PlatformReg || r.DiagAll || r.Gestalt || r.SysCfg || r.MC || r.Analytics ||
               r.AnalyticsScan || r.AFC2);
  EXPECT_FALSE(r.inspected());
  EXPECT_TRUE(r.Errors.empty()) << errorLines(r);
}

TEST_F(CollectRun, CallersClientIsUsedFirstAndClosedByTheRun) {
  pair(kAnna);
  auto held = device::Open(mux, kAnna.deviceID, kAnna.udid, "USB");
  ASSERT_TRUE(held) << held.error().text();
  auto record = CollectInfo(Reuse(std::move(*held), opener(kAnna)));
  ASSERT_TRUE(record) << record.error().text();
  EXPECT_EQ(opens, 0) << "the handed-over client served the whole run";
}

TEST_F(CollectRun, UntrustedPhoneEndsTheRunAtOnce) {
  auto record = Collect(opener(kAnna), nullptr);
  ASSERT_FALSE(record);
  const auto* step = as<StepError>(record.error());
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->Step, StepDeviceInfo);
  EXPECT_TRUE(is(record.error(), device::ErrNotTrusted)) << record.error().text();
  EXPECT_EQ(opens, 1);
}

}  // namespace
}  // namespace velkaro::inspect
