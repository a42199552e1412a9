// The cellular checks (baseband and SIM) and the closing setup check.
#include "inspect/analysis/analysis.h"

namespace velkaro::inspect {

void cellular(Analysis& a) {
  if (!a.telephony) return;
  Check baseband{.Category = a.m.CategoryCellular(), .Title = a.m.CheckBaseband()};
  const auto version = a.v.str("BasebandVersion");
  const auto status = a.v.str("BasebandStatus");
  if (version.empty()) {
    baseband.Value = a.m.ValueNotRead();
    baseband.Status = Status::Fail;
    baseband.Detail = a.m.BasebandMissing();
  } else if (!status.empty() && status != "BBInfoAvailable") {
    baseband.Value = version;
    baseband.Status = Status::Warn;
    baseband.Detail = a.m.BasebandNotReady(status);
  } else {
    baseband.Value = version;
    baseband.Status = Status::Pass;
  }
  a.add(std::move(baseband));

  const auto sim = a.v.str("SIMStatus");
  if (sim.empty()) return;
  Check c{.Category = a.m.CategoryCellular(), .Title = a.m.CheckSIM(), .Status = Status::Info};
  constexpr std::string_view kPrefix = "kCTSIMSupportSIMStatus";
  if (sim == "kCTSIMSupportSIMStatusReady") {
    c.Value = a.m.SimReady();
    c.Status = Status::Pass;
  } else if (sim == "kCTSIMSupportSIMStatusPINLocked") {
    c.Value = a.m.SimPINLocked();
  } else if (sim == "kCTSIMSupportSIMStatusNotInserted") {
    c.Value = a.m.SimNotInserted();
  } else {
    c.Value = sim.starts_with(kPrefix) ? sim.substr(kPrefix.size()) : sim;
    c.Detail = sim;
  }
  a.add(std::move(c));
}

void other(Analysis& a) {
  auto done = boolean(a.v.domain("com.apple.PurpleBuddy", "SetupDone"));
  if (!done || *done) return;
  a.add({.Category = a.m.CategoryOther(),
         .Title = a.m.CheckSetup(),
         .Value = a.m.SetupUnfinished(),
         .Status = Status::Info,
         .Detail = a.m.SetupUnfinishedDetail()});
}

}  // namespace velkaro::inspect
