// The battery group: the battery record with the analytics log merged in, then its checks
// (health, consistency of the cycle counters, charge cycles, signs of a replacement).
#include <chrono>
#include <cmath>

#include "inspect/analysis/analysis.h"
#include "inspect/record/error_text.h"
#include "locales/join.h"

namespace velkaro::inspect {
namespace {

using locales::joinAll;
using locales::Messages;

// A log older than this still supplies the health, but the check then tells its age.
constexpr auto kLogStale = std::chrono::days(14);

Check batteryCheck(const Analysis& a, std::string title) {
  return Check{.Category = a.m.CategoryBattery(), .Title = std::move(title)};
}

std::string logDate(const Battery& b) { return b.LogDate ? ymd(*b.LogDate) : std::string(); }

void mergeLog(Analysis& a, Battery& b) {
  // The reason for a missing log is noted only when there is no log, so LogNote and the log's
  // figures never appear together.
  if (a.raw.Analytics) {
    const auto& log = *a.raw.Analytics;
    b.LogFile = log.File;
    b.LogDate = log.Date;
    auto value = [&](const char* key) -> std::optional<std::int64_t> {
      auto it = log.Values.find(key);
      if (it == log.Values.end()) return std::nullopt;
      return it->second;
    };
    // An implausible percentage leaves LogHealth at 0, and Health then passes over it.
    if (auto h = value("MaximumCapacityPercent"); h && plausibleHealthPercent(*h)) b.LogHealth = *h;
    if (auto n = value("CycleCount")) b.LogCycles = *n, b.HasLogCycles = true;
    // The log only fills a gap: a metric the registry gave is kept.
    if (auto r = value("BatteryHealthMetric"); r && b.ResistanceMetric == 0)
      b.ResistanceMetric = *r;
    // Must follow the reading of LogCycles above. CyclesFromLog records that the two counts are
    // now the same number, so that batterySource does not treat them as separate readings.
    if (!b.HasCycleCount && b.HasLogCycles) {
      b.CycleCount = b.LogCycles;
      b.HasCycleCount = true;
      b.CyclesFromLog = true;
    }
  } else if (a.raw.AnalyticsErr) {
    b.LogNote = ErrorText(a.lang, *a.raw.AnalyticsErr);
  }
}

void health(Analysis& a, const Battery& b) {
  const std::string computed =
      b.HealthPercent > 0 ? a.m.HealthComputed(b.HealthPercent, b.MaxCapacity, b.DesignCapacity)
                          : std::string();
  std::string detail;
  // These branches follow the order of Battery::Health, and have to, because the text names the
  // source of the figure that Health returns. A source added there needs a branch here.
  if (b.SystemHealth >= 1) {
    detail = joinAll(a.m, &Messages::JoinClauses, {a.m.HealthFromGauge(), computed});
  } else if (b.LogHealth >= 1) {
    detail = joinAll(a.m, &Messages::JoinClauses, {a.m.HealthFromLog(logDate(b)), computed});
    if (b.LogDate && a.now - *b.LogDate > kLogStale) {
      // Whole days, rounded down: 15 days and 20 hours are 380 hours, which gives 15.
      const auto days =
          std::chrono::duration_cast<std::chrono::hours>(a.now - *b.LogDate).count() / 24;
      detail = a.m.JoinSentences(detail, a.m.HealthLogOld(days));
    }
  } else {
    detail = a.m.HealthFromCapacity(b.MaxCapacity, b.DesignCapacity);
    if (!b.LogNote.empty()) detail = a.m.WithNote(detail, b.LogNote);
  }
  Check c = batteryCheck(a, a.m.CheckBatteryHealth());
  const double h = b.Health();
  // Tested after the text was prepared, which is dropped here: without any health there is no
  // source to name.
  if (h <= 0) {
    c.Detail = a.m.CapacityNotRead();
  } else {
    // Only the shown figure is rounded; the comparison below uses the exact one.
    c.Value = a.m.ValuePercent(std::llround(h));
    if (h >= kGoodBatteryHealth) {
      c.Status = Status::Pass;
      c.Detail = std::move(detail);
    } else {
      c.Status = Status::Warn;
      c.Detail = a.m.JoinSentences(detail, a.m.HealthBelow80());
    }
  }
  a.add(std::move(c));
}

void consistency(Analysis& a, const Battery& b) {
  // Agreement adds no check, only a difference does. The gauge's count is set only when a registry
  // record was read too, so a battery taken from the gauge alone never gets here.
  if (!b.HasCycleCount || !b.HasGaugeCycles || b.CycleCount == b.GaugeCycleCount) return;
  Check c = batteryCheck(a, a.m.CheckBatteryConsistency());
  c.Value = a.m.ValueInconsistent();
  c.Status = Status::Info;
  c.Detail = a.m.BatteryCyclesDisagree(b.CycleCount, b.GaugeCycleCount);
  a.add(std::move(c));
}

void cycles(Analysis& a, const Battery& b) {
  Check c = batteryCheck(a, a.m.CheckCycles());
  if (b.HasCycleCount) {
    c.Value = a.m.ValueCycles(b.CycleCount);
    // Tells the reader that the count is as old as the log and was not read from the battery
    // itself.
    const std::string note = b.CyclesFromLog ? a.m.CyclesFromLog(logDate(b)) : std::string();
    // Apple rates batteries from 2023 on for twice the cycles of the earlier ones.
    const std::int64_t rated = !a.known ? 0 : a.model.Year < 2023 ? 500 : 1000;
    // rated is 0 for a model not in the table, and then no count is called high. For a 2022 model
    // 500 cycles still pass and 501 give the remark, which is information and not a warning.
    if (rated > 0 && b.CycleCount > rated) {
      c.Status = Status::Info;
      c.Detail = joinAll(a.m, &Messages::JoinSentences, {a.m.CyclesPastRated(rated), note});
    } else {
      c.Status = Status::Pass;
      c.Detail = note;
    }
  }
  a.add(std::move(c));
}

void batterySource(Analysis& a, const Battery& b) {
  std::vector<std::string> evidence;
  // A cycle counter does not run backwards, so a log that shows 412 cycles while the battery
  // reports 35 points to another battery. A count that was copied from the log proves nothing and
  // is left out.
  if (b.HasLogCycles && b.HasCycleCount && !b.CyclesFromLog && b.CycleCount < b.LogCycles)
    evidence.push_back(a.m.BatteryLogCyclesHigher(logDate(b), b.LogCycles, b.CycleCount));
  // a.mfg is set by the identity checks, so these must have run before the battery group.
  const auto newer = partsNewer({{"battery", b.Serial}}, a.mfg, a.now);
  if (!newer.parts.empty())
    if (auto device = deviceMade(a.mfg))
      evidence.push_back(a.m.BatteryNewer(ymd(newer.parts.front().made), ymd(*device)));
  Check c = batteryCheck(a, a.m.CheckBatteryOrigin());
  // One piece of evidence is enough for the warning; when both are found the detail names both.
  if (!evidence.empty()) {
    c.Value = a.m.BatteryReplaced();
    c.Status = Status::Warn;
    c.Detail = joinAll(a.m, &Messages::JoinClauses, evidence);
  } else if (b.HasCycleCount || !b.Serial.empty()) {
    c.Value = a.m.BatteryNoSigns();
    c.Status = Status::Pass;
    c.Detail = a.m.BatteryNoSignsDetail();
  } else {
    c.Detail = a.m.BatteryOriginUnread();
  }
  a.add(std::move(c));
}

}  // namespace

void battery(Analysis& a) {
  // A reference into the report, so what the steps below fill in is stored there for the sections
  // built later.
  auto& b = a.report.Battery;
  b = parseBattery(a.raw);
  if (!b) {
    Check c = batteryCheck(a, a.m.CheckBatteryHealth());
    c.Detail = a.m.BatteryUnread();
    a.add(std::move(c));
    // With no battery record the other checks are skipped, so the group then consists of this one
    // line.
    return;
  }
  b->identify(a.lang, a.now);
  // The log has to be merged before the checks, since health, cycles and batterySource all read
  // what it adds.
  mergeLog(a, *b);
  health(a, *b);
  consistency(a, *b);
  cycles(a, *b);
  batterySource(a, *b);
}

}  // namespace velkaro::inspect
