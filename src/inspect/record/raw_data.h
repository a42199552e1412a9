// RawData: everything one collection run read from a device, as it was read. Nothing changes it
// after the run; the analysis and the overview only read it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "base/error.h"
#include "inspect/record/step.h"
#include "plistx/value.h"
#include "services/analytics.h"
#include "services/apps.h"
#include "services/profiles.h"

namespace velkaro::inspect {

struct RawData {
  std::string UDID;
  // Lockdown values without a domain, completed by single reads.
  plistx::Dictionary Root;
  // Each lockdown domain read, by name; a domain that could not be read is absent.
  std::map<std::string, plistx::Dictionary> Domains;
  // The battery's IORegistry properties; absent also on devices that have no battery entry,
  // which is not an error.
  std::optional<plistx::Dictionary> BatteryReg;
  std::optional<plistx::Dictionary> PlatformReg;  // class IOPlatformExpertDevice
  // MobileGestalt answers without the key SysCfg.
  std::optional<plistx::Dictionary> Gestalt;
  std::optional<Error> GestaltErr;
  // The factory configuration block, tag to value.
  std::optional<std::map<std::string, Bytes>> SysCfg;
  // Tags the block names but whose data lies outside it: not read, rather than missing.
  std::vector<std::string> SysCfgUnread;
  std::optional<Error> SysCfgErr;
  std::optional<plistx::Dictionary> DiagAll;  // the diagnostics relay's "All" answer
  // IORegistry properties of hardware parts by part name (camera, pearl, touchid, mesadriver,
  // mesa, display, touch, storage, product).
  std::map<std::string, plistx::Dictionary> Parts;
  std::vector<services::App> Apps;
  std::optional<Error> AppsErr;
  // Whether com.apple.afc2 may be started; absent when that could not be learnt.
  std::optional<bool> AFC2;
  std::optional<Error> AFC2Err;
  std::optional<services::MCInfo> MC;
  std::optional<Error> MCErr;
  std::optional<services::AnalyticsBattery> Analytics;
  std::optional<services::AnalyticsScan> AnalyticsScan;
  std::optional<Error> AnalyticsErr;
  // The newest panic logs, newest first, read in the same conduit session; absent when the
  // crash-report folders could not be listed, so that "none" always means none were there.
  std::optional<std::vector<services::PanicLog>> Panics;
  // The failures the report lists, in the order they happened.
  std::vector<StepError> Errors;
  // Set when the run could not reach the phone again before its last stage (unplugged, the
  // multiplexer gone): the stages after it did not run, so the record is no finished
  // inspection. A stage that ran and could not read its part leaves it unset.
  std::optional<Error> CutShort;

  // True for a record of the full run: it holds an app, an app-list error or an afc2 answer.
  bool inspected() const { return !Apps.empty() || AppsErr.has_value() || AFC2.has_value(); }
};

}  // namespace velkaro::inspect
