// The run under faults: for every exchange of a full run the phone drops the connection there,
// and at chosen lockdown exchanges it stalls past the deadline. Each run must end with a record
// (or, only when the root values cannot be read, the device-information error) that keeps what
// the other stages read, reconnects once where the rule allows and records a failure once.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "collect_sim.h"
#include "inspect/collect/collect.h"
#include "inspect/record/error_text.h"
#include "services/errors.h"

namespace velkaro::inspect {
namespace {

using namespace std::chrono_literals;
using devsim::Fault;
using testing::kAnna;
using testing::kBen;
using testing::kClara;
using testing::SamplePhone;

// Lockdown exchanges of a stalled phone give up after this; the phone answers in microseconds.
constexpr auto kShortDeadline = 400ms;

bool sameApps(const std::vector<services::App>& a, const std::vector<services::App>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].BundleID != b[i].BundleID || a[i].DiskUsage != b[i].DiskUsage) return false;
  return true;
}

bool sameMC(const services::MCInfo& a, const services::MCInfo& b) {
  return a.RawProfiles == b.RawProfiles && a.Cloud == b.Cloud &&
         a.Profiles.size() == b.Profiles.size();
}

bool sameAnalytics(const services::AnalyticsBattery& a, const services::AnalyticsBattery& b) {
  return a.File == b.File && a.Values == b.Values && a.Date == b.Date;
}

// How a record differs from the clean run's: what it lacks, and what it holds differently
// (which is always a fault: a retry must never mix or corrupt data).
struct Difference {
  std::vector<std::string> missing;
  std::vector<std::string> changed;
};

template <typename T, typename Same>
void compareField(const std::string& name, const std::optional<T>& got,
                  const std::optional<T>& want, Same same, Difference& d) {
  if (!want) return;
  if (!got)
    d.missing.push_back(name);
  else if (!same(*got, *want))
    d.changed.push_back(name);
}

template <typename Map>
void compareMap(const std::string& name, const Map& got, const Map& want, Difference& d) {
  for (const auto& [key, value] : want) {
    auto it = got.find(key);
    if (it == got.end())
      d.missing.push_back(name + " " + key);
    else if (!(it->second == value))
      d.changed.push_back(name + " " + key);
  }
  for (const auto& [key, value] : got)
    if (!want.contains(key)) d.changed.push_back(name + " " + key + " (extra)");
}

Difference compare(const RawData& got, const RawData& want) {
  Difference d;
  const auto eq = [](const auto& a, const auto& b) { return a == b; };
  if (got.UDID != want.UDID) d.changed.push_back("UDID");
  compareMap("root", got.Root, want.Root, d);
  compareMap("domain", got.Domains, want.Domains, d);
  compareField("battery", got.BatteryReg, want.BatteryReg, eq, d);
  compareField("platform", got.PlatformReg, want.PlatformReg, eq, d);
  compareField("all", got.DiagAll, want.DiagAll, eq, d);
  compareMap("part", got.Parts, want.Parts, d);
  compareField("gestalt", got.Gestalt, want.Gestalt, eq, d);
  compareField("syscfg", got.SysCfg, want.SysCfg, eq, d);
  compareField("analytics", got.Analytics, want.Analytics, sameAnalytics, d);
  if (!sameApps(got.Apps, want.Apps)) {
    if (got.Apps.size() < want.Apps.size())
      d.missing.push_back("apps");
    else
      d.changed.push_back("apps");
  }
  compareField("afc2", got.AFC2, want.AFC2, eq, d);
  compareField("profiles", got.MC, want.MC, sameMC, d);
  return d;
}

bool hasStep(const RawData& r, Step step, const std::string& target = {}) {
  for (const auto& e : r.Errors)
    if (e.Step == step && e.Target == target) return true;
  return false;
}

// Every loss is accounted for by an error of its stage, and no step is recorded twice.
void expectLossesExplained(const RawData& r, const Difference& d, bool rootKeysMayGo) {
  // A relay that broke fails every later query, MobileGestalt (asked last) included, which is
  // then no longer the refusal of a system that switched it off.
  const bool relayFailed = hasStep(r, StepStartDiagnostics) || hasStep(r, StepReadBattery) ||
                           (r.GestaltErr && !is(*r.GestaltErr, services::ErrGestaltDisabled));
  for (const auto& what : d.missing) {
    SCOPED_TRACE("missing " + what);
    if (what.starts_with("root ")) {
      EXPECT_TRUE(rootKeysMayGo);
    } else if (what.starts_with("domain ")) {
      EXPECT_TRUE(hasStep(r, StepReadDomain, what.substr(7)));
    } else if (what == "battery") {
      EXPECT_TRUE(hasStep(r, StepReadBattery) || hasStep(r, StepStartDiagnostics));
    } else if (what == "platform" || what == "all" || what.starts_with("part ") ||
               what == "gestalt" || what == "syscfg") {
      EXPECT_TRUE(relayFailed);
    } else if (what == "analytics") {
      EXPECT_TRUE(r.AnalyticsErr.has_value());
    } else if (what == "apps") {
      EXPECT_TRUE(r.AppsErr && hasStep(r, StepReadApps));
    } else if (what == "afc2") {
      EXPECT_TRUE(r.AFC2Err.has_value());
    } else if (what == "profiles") {
      EXPECT_TRUE(r.MCErr && hasStep(r, StepReadProfiles));
    } else {
      ADD_FAILURE() << "unexpected loss";
    }
  }
  std::set<std::pair<Step, std::string>> seen;
  for (const auto& e : r.Errors)
    EXPECT_TRUE(seen.insert({e.Step, e.Target}).second)
        << "recorded twice: " << ErrorText("en", e.error());
}

std::string describe(const RawData& r, const Difference& d) {
  std::string out = "missing:";
  for (const auto& m : d.missing) out += " [" + m + "]";
  out += " changed:";
  for (const auto& c : d.changed) out += " [" + c + "]";
  for (const auto& e : r.Errors) out += "\n  error: " + ErrorText("en", e.error());
  return out;
}

class CollectFaults : public testing::WithSampleFixtures {
 protected:
  // A full run of the phone, counting the exchanges it takes.
  Result<RawData> run(const SamplePhone& phone) {
    opens = 0;
    sim().resetExchanges();
    return Collect(shortOpener(phone, kShortDeadline), nullptr);
  }
  Result<RawData> runWith(const SamplePhone& phone, std::uint64_t at, Fault fault) {
    sim().clearExchangeFaults();
    sim().planExchangeFault(at, fault);
    auto record = run(phone);
    sim().clearExchangeFaults();
    return record;
  }
  void dropThenStall(const SamplePhone& phone);
};

void CollectFaults::dropThenStall(const SamplePhone& phone) {
  pair(phone);
  auto clean = run(phone);
  ASSERT_TRUE(clean) << clean.error().text();
  ASSERT_TRUE(clean->Errors.empty()) << describe(*clean, {});
  const std::uint64_t total = sim().exchangeCount();
  ASSERT_GT(total, 40u);

  // The exchanges before the root read are those of opening a connection: a drop there leaves
  // the run without its first connection.
  std::uint64_t openCost = 0;
  // Drops. An exchange whose drop made the run reconnect belongs to the lockdown connection.
  std::vector<std::uint64_t> lockdownExchanges;
  int ended = 0, reconnected = 0, intact = 0;
  for (std::uint64_t k = 1; k <= total; ++k) {
    SCOPED_TRACE("drop at exchange " + std::to_string(k));
    auto record = runWith(phone, k, Fault::Drop);
    if (!record) {
      // Only the first connection, without which the root values cannot be read, ends a run.
      const auto* outer = as<StepError>(record.error());
      ASSERT_NE(outer, nullptr) << record.error().text();
      EXPECT_EQ(outer->Step, StepDeviceInfo);
      const auto* inner = as<StepError>(outer->Err);
      ASSERT_NE(inner, nullptr) << record.error().text();
      EXPECT_EQ(inner->Step, StepReconnect);
      EXPECT_EQ(opens, 1) << "a run without a first connection does not try again";
      ++ended;
      openCost = k;
      continue;
    }
    const Difference d = compare(*record, *clean);
    EXPECT_TRUE(d.changed.empty()) << describe(*record, d);
    EXPECT_FALSE(record->CutShort) << "the phone could be reached again: every stage ran";
    EXPECT_LE(opens, 2) << "one drop costs at most one new connection";
    if (opens == 2) {
      // The dropped request was sent once more, on a connection opened like the first.
      EXPECT_GT(sim().exchangeCount(), total + openCost);
      // The operation that lost its connection ran again and nothing is lost.
      EXPECT_TRUE(d.missing.empty() && record->Errors.empty()) << describe(*record, d);
      lockdownExchanges.push_back(k);
      ++reconnected;
    } else {
      expectLossesExplained(*record, d, false);
    }
    if (d.missing.empty() && d.changed.empty()) ++intact;
  }
  std::printf(
      "%s: drop table: %llu positions, %d ended at the first connection, %d reconnected, "
      "%d records complete\n",
      phone.udid, static_cast<unsigned long long>(total), ended, reconnected, intact);
  // At least the root read, the keys the root answer lacks and the domains.
  ASSERT_GE(lockdownExchanges.size(), 20u);

  // Stalls past the deadline on the lockdown connection: the operation is not asked again, and
  // the next one gets a new connection.
  const std::uint64_t rootRead = lockdownExchanges.front();
  int stalls = 0;
  for (std::size_t i = 0; i < lockdownExchanges.size(); i += 3) {
    const std::uint64_t k = lockdownExchanges[i];
    SCOPED_TRACE("stall at exchange " + std::to_string(k));
    auto record = runWith(phone, k, Fault::Stall);
    ++stalls;
    if (k == rootRead) {
      ASSERT_FALSE(record) << "a root read that timed out is not retried";
      const auto* step = as<StepError>(record.error());
      ASSERT_NE(step, nullptr);
      EXPECT_EQ(step->Step, StepDeviceInfo);
      EXPECT_TRUE(isTimeout(record.error())) << record.error().text();
      EXPECT_EQ(opens, 1);
      continue;
    }
    ASSERT_TRUE(record) << record.error().text();
    const Difference d = compare(*record, *clean);
    EXPECT_TRUE(d.changed.empty()) << describe(*record, d);
    // The stalled operation is not run again (a run again would ask more than the clean run
    // and one more opening); the next operation opens a new connection, if one comes after it.
    EXPECT_LE(sim().exchangeCount(), total + (opens - 1) * openCost);
    expectLossesExplained(*record, d, true);
    for (const auto& e : record->Errors)
      EXPECT_TRUE(isTimeout(e.Err)) << ErrorText("en", e.error());
    EXPECT_LE(record->Errors.size(), 1u);
    EXPECT_LE(opens, 2);
  }
  std::printf("%s: stall table: %d positions on the lockdown connection\n", phone.udid, stalls);
}

// The lockdown connection breaks as the app list starts, and again when it is asked for on the
// new connection: the list is asked for twice only, the failure is one line, and the next stage
// opens a connection of its own.
TEST_F(CollectFaults, AppListBrokenTwiceIsRecordedOnce) {
  pair(kAnna);
  std::uint64_t appsStart = 0;
  opens = 0;
  sim().resetExchanges();
  auto clean = Collect(shortOpener(kAnna, kShortDeadline), [&](Step step) {
    if (step == StepApps) appsStart = sim().exchangeCount();
  });
  ASSERT_TRUE(clean) << clean.error().text();
  ASSERT_GT(appsStart, 0u);
  ASSERT_EQ(opens, 1);
  // Opening costs the exchanges before the root read; the first is a drop there.
  std::uint64_t openCost = 0;
  while (!runWith(kAnna, openCost + 1, Fault::Drop)) ++openCost;

  sim().planExchangeFault(appsStart + 1, Fault::Drop);
  sim().planExchangeFault(appsStart + 1 + openCost + 1, Fault::Drop);
  auto record = run(kAnna);
  sim().clearExchangeFaults();
  ASSERT_TRUE(record) << record.error().text();
  ASSERT_TRUE(record->AppsErr.has_value());
  ASSERT_EQ(record->Errors.size(), 1u) << describe(*record, {});
  EXPECT_EQ(record->Errors[0].Step, StepReadApps);
  EXPECT_TRUE(record->Apps.empty());
  EXPECT_EQ(opens, 3) << "the first connection, the app list's retry, the next stage";
  EXPECT_EQ(record->AFC2, clean->AFC2);
  EXPECT_TRUE(record->MC.has_value());
  EXPECT_FALSE(record->CutShort) << "a stage that could not read its part still ran";
}

// The cable is pulled as the app list starts (the phone leaves the list and its connection ends
// at the next reply): the run still ends with a record, which says it was cut short, so that no
// caller takes it for a finished inspection.
TEST_F(CollectFaults, UnpluggedMidRunIsCutShort) {
  pair(kAnna);
  auto record = Collect(shortOpener(kAnna, kShortDeadline), [&](Step step) {
    if (step != StepApps) return;
    ASSERT_TRUE(sim().detach(kAnna.deviceID));
    sim().planExchangeFault(sim().exchangeCount() + 1, Fault::Drop);
  });
  sim().clearExchangeFaults();
  ASSERT_TRUE(sim().attach(kAnna.deviceID));
  ASSERT_TRUE(record) << record.error().text();
  ASSERT_TRUE(record->CutShort);
  EXPECT_EQ(as<StepError>(*record->CutShort)->Step, StepReconnect);
  EXPECT_TRUE(record->Apps.empty() && !record->MC);
}

// The phone answers the root values and then its lockdown service hangs while the phone stays
// attached: the run waits out one read and one reconnection, asks nothing more, and says so once
// per stage.
TEST_F(CollectFaults, HungLockdownCostsOneReadAndOneReconnection) {
  pair(kAnna);
  // Opening costs the exchanges before the root read; the first is a drop there.
  std::uint64_t openCost = 0;
  while (!runWith(kAnna, openCost + 1, Fault::Drop)) ++openCost;
  // Every later lockdown exchange stalls: the read after the root one, and each reconnection's
  // first lockdown exchange (QueryType, the last but one exchange of opening).
  const std::uint64_t firstStall = openCost + 2;
  const std::uint64_t reconnectToQuery = openCost - 1;
  sim().clearExchangeFaults();
  for (std::uint64_t k = firstStall; k < firstStall + 200 * reconnectToQuery; k += reconnectToQuery)
    sim().planExchangeFault(k, Fault::Stall);
  auto record = run(kAnna);
  sim().clearExchangeFaults();

  ASSERT_TRUE(record) << record.error().text();
  ASSERT_TRUE(record->CutShort) << "no stage after the lost connection ran";
  EXPECT_EQ(as<StepError>(*record->CutShort)->Step, StepReconnect);
  EXPECT_EQ(opens, 2) << "the first connection and one reconnection";
  EXPECT_EQ(sim().exchangeCount(), firstStall + reconnectToQuery) << "nothing asked after that";
  std::vector<std::string> lines;
  for (const auto& e : record->Errors)
    if (e.Step != StepReadDomain) lines.push_back(ErrorText("en", e.error()));
  const std::string reconnect = "failed: Opening a new session failed: ";
  ASSERT_EQ(lines.size(), 4u) << describe(*record, {});
  EXPECT_EQ(lines[0].rfind("Reading the device information " + reconnect, 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("Starting the diagnostics service " + reconnect, 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind("Reading the app list " + reconnect, 0), 0u) << lines[2];
  EXPECT_EQ(lines[3].rfind("Reading the profiles " + reconnect, 0), 0u) << lines[3];
  // Only the stalled read itself may have a line of its own, when it was a domain's.
  EXPECT_LE(record->Errors.size() - lines.size(), 1u) << describe(*record, {});
  EXPECT_TRUE(record->AnalyticsErr && record->AFC2Err);
}

// Anna: MobileGestalt switched off, analytics logs, no profiles.
TEST_F(CollectFaults, Anna) { dropThenStall(kAnna); }
// Ben: MobileGestalt with the factory block, afc2 offered.
TEST_F(CollectFaults, Ben) { dropThenStall(kBen); }
// Clara: the relay in TLS, services that want the escrow bag, a profile.
TEST_F(CollectFaults, Clara) { dropThenStall(kClara); }

}  // namespace
}  // namespace velkaro::inspect
