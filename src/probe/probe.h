// Probe: asks lockdown and MobileGestalt for the part-related keys, sends the IORegistry queries
// through the diagnostics relay, and writes every answer into one binary property list.
#pragma once

#include <filesystem>
#include <optional>

#include "base/error.h"
#include "lockdown/client.h"
#include "plistx/value.h"
#include "probe/report.h"
#include "services/diagnostics.h"
#include "services/service_host.h"

namespace velkaro::probe {

// The findings so far travel with the error: a dump file that could not be written still leaves
// the answers that were read.
struct ProbeOutcome {
  probe::Report Report;
  std::optional<Error> Err;
};

// `client` must be in a session; the relay is opened through it and closed again.
ProbeOutcome Probe(lockdown::Client& client, const std::filesystem::path& path);
// The same with services started through `host` (tests script the relay).
ProbeOutcome Probe(lockdown::Client& client, services::ServiceHost& host,
                   const std::filesystem::path& path,
                   const services::Pause& pause = services::sleepFor);

}  // namespace velkaro::probe
