// The phones' device services: one table names every service a simulated phone knows, whether a
// phone offers it without its fixture asking, and the handler that serves it from the phone's
// ServiceFixture. Tests may replace a handler (Simulator::provideService).
#pragma once

#include <span>
#include <string_view>

#include "devsim/afc_tree.h"
#include "devsim/service_connection.h"

namespace velkaro::devsim {

// Serves one started service connection until the host closes it or the exchange breaks.
using ServiceHandler = void (*)(ServiceConnection& c);

struct ServiceEntry {
  const char* name;        // what StartService asks for
  const char* label;       // how protocol errors name the service
  ServiceHandler handler;  // null: started on request, then closed (not simulated)
  bool offeredByDefault;   // offered by every phone; otherwise only through "extraServices"
};

// Every service the simulator knows, sorted by name.
std::span<const ServiceEntry> serviceTable();
// The entry for `name`; null when the simulator does not know the service.
const ServiceEntry* findService(std::string_view name);

// com.apple.mobile.diagnostics_relay and com.apple.iosdiagnostics.relay.
void serveDiagnosticsRelay(ServiceConnection& c);
// com.apple.crashreportmover: "ping" once the pending reports are moved.
void serveCrashMover(ServiceConnection& c);
// A file conduit over `tree`: com.apple.crashreportcopymobile, and com.apple.afc2.
void serveFileConduit(ServiceConnection& c, const AfcTree& tree);
// com.apple.mobile.installation_proxy: Browse, answered in batches.
void serveInstallationProxy(ServiceConnection& c);
// com.apple.mobile.MCInstall: the profile list and the cloud configuration.
void serveProfiles(ServiceConnection& c);

}  // namespace velkaro::devsim
