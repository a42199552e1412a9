#include "inspect/collect/collect.h"

#include "inspect/collect/collect_diagnostics.h"
#include "inspect/collect/collect_lockdown.h"
#include "inspect/collect/scrub.h"
#include "services/analytics.h"
#include "services/apps.h"
#include "services/availability.h"
#include "services/profiles.h"

namespace velkaro::inspect {
namespace {

constexpr std::string_view kJailbreakService = "com.apple.afc2";

void readAnalytics(Session& session, RawData& record) {
  auto read = session.perform([&](lockdown::Client& c) -> Result<void> {
    auto result = services::ReadAnalyticsBattery(c);
    // The search record says how far a failed search got, so it is kept either way.
    record.Analytics = std::move(result.Battery);
    record.AnalyticsScan = std::move(result.Scan);
    if (result.PanicsListed) record.Panics = std::move(result.Panics);
    if (result.Err) return fail(*result.Err);
    return {};
  });
  // The battery analysis explains a missing record, so it is no error line.
  if (!read) record.AnalyticsErr = read.error();
}

void readApps(Session& session, RawData& record) {
  auto read = session.perform([&](lockdown::Client& c) -> Result<void> {
    auto listing = services::ListApps(c);
    // Apps listed before an error are kept, so a total summed from them may cover part of the
    // apps.
    record.Apps = std::move(listing.Apps);
    if (listing.Err) return fail(*listing.Err);
    return {};
  });
  if (read) return;
  record.AppsErr = read.error();
  record.Errors.push_back({StepReadApps, "", read.error()});
}

// AFC2 is written only when the device answered, which keeps "not available" apart from a failed
// query, whose error goes to AFC2Err.
void readJailbreak(Session& session, RawData& record) {
  auto read = session.perform([&](lockdown::Client& c) -> Result<void> {
    VK_ASSIGN_OR_RETURN(bool available, services::ServiceAvailable(c, kJailbreakService));
    record.AFC2 = available;
    return {};
  });
  if (!read) record.AFC2Err = read.error();
}

void readProfiles(Session& session, RawData& record) {
  auto read = session.perform([&](lockdown::Client& c) -> Result<void> {
    VK_ASSIGN_OR_RETURN(record.MC, services::ReadMC(c));
    return {};
  });
  if (read) {
    services::MCInfo& mc = *record.MC;
    std::optional<Error> cut = mc.Cut;
    // The profiles themselves are bounded on their own; the raw answers count against the run.
    auto kept = session.budget().keep(mc.RawProfiles);
    // Both raw answers stay or both go. With a limit of 128 MiB and 120 used, profiles of 5 fit
    // and bring it to 125; a cloud answer of 4 then fails and both are dropped, while the 125
    // stays counted. An error already in Cut takes precedence over the budget's.
    if (kept && mc.Cloud) kept = session.budget().keep(*mc.Cloud);
    if (!kept) {
      mc.RawProfiles.clear();
      mc.Cloud.reset();
      if (!cut) cut = kept.error();
    }
    if (cut) record.Errors.push_back({StepReadProfiles, "", *cut});
    return;
  }
  record.MCErr = read.error();
  record.Errors.push_back({StepReadProfiles, "", read.error()});
}

}  // namespace

Result<RawData> Collect(const Opener& open, const Progress& progress) {
  const auto report = [&](Step step) {
    if (progress) progress(step);
  };
  Session session(open);
  RawData record;

  report(StepDeviceInfo);
  VK_TRY(readLockdown(session, record));
  report(StepDiagnostics);
  readDiagnostics(session, record, true);
  report(StepAnalytics);
  readAnalytics(session, record);
  report(StepApps);
  readApps(session, record);
  report(StepJailbreak);
  readJailbreak(session, record);
  report(StepProfiles);
  readProfiles(session, record);
  // A stage whose connection could not be had again did not run at all: its "could not be
  // read" would pass a cut-short run off as a finished one.
  if (session.lost()) record.CutShort = *session.lost();

  scrub(record);
  return record;
}

Result<RawData> CollectInfo(const Opener& open) {
  Session session(open);
  RawData record;
  VK_TRY(readLockdown(session, record));
  readDiagnostics(session, record, false);
  scrub(record);
  return record;
}

}  // namespace velkaro::inspect
