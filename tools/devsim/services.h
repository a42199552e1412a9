// The phones' device services, each served from the phone's ServiceFixture. Simulator registers
// them for every phone (Simulator::provideService); tests may replace any of them.
#pragma once

#include "base/stream.h"
#include "devsim/afc_tree.h"
#include "devsim/phone.h"

namespace velkaro::devsim {

class Simulator;

// com.apple.mobile.diagnostics_relay and com.apple.iosdiagnostics.relay.
void serveDiagnosticsRelay(Simulator& sim, const Phone& phone, Stream& s);
// com.apple.crashreportmover: "ping" once the pending reports are moved.
void serveCrashMover(Simulator& sim, const Phone& phone, Stream& s);
// A file conduit over `tree`: com.apple.crashreportcopymobile, and com.apple.afc2.
void serveFileConduit(Simulator& sim, const Phone& phone, Stream& s, const AfcTree& tree,
                      const char* service);
// com.apple.mobile.installation_proxy: Browse, answered in batches.
void serveInstallationProxy(Simulator& sim, const Phone& phone, Stream& s);
// com.apple.mobile.MCInstall: the profile list and the cloud configuration.
void serveProfiles(Simulator& sim, const Phone& phone, Stream& s);

}  // namespace velkaro::devsim
