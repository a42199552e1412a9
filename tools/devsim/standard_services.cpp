// The device services every simulated phone offers, registered when the simulator is made.
#include "devsim/services.h"
#include "devsim/simulator.h"

namespace velkaro::devsim {

// Each call goes through provideService, which replaces any handler already set under that name,
// so a test's own handler has to be provided after this runs. The lambdas keep a pointer to the
// simulator and must not outlive it.
void Simulator::provideStandardServices() {
  auto relay = [this](const Phone& p, Stream& s) { serveDiagnosticsRelay(*this, p, s); };
  provideService("com.apple.mobile.diagnostics_relay", relay);
  provideService("com.apple.iosdiagnostics.relay", relay);
  provideService("com.apple.crashreportmover",
                 [this](const Phone& p, Stream& s) { serveCrashMover(*this, p, s); });
  // The phone's services are looked up when a connection is served, not at registration.
  provideService("com.apple.crashreportcopymobile", [this](const Phone& p, Stream& s) {
    serveFileConduit(*this, p, s, p.services->crashReports, "crash-report copy");
  });
  provideService("com.apple.afc2", [this](const Phone& p, Stream& s) {
    serveFileConduit(*this, p, s, p.services->rootFiles, "afc2");
  });
  provideService("com.apple.mobile.installation_proxy",
                 [this](const Phone& p, Stream& s) { serveInstallationProxy(*this, p, s); });
  provideService("com.apple.mobile.MCInstall",
                 [this](const Phone& p, Stream& s) { serveProfiles(*this, p, s); });
}

}  // namespace velkaro::devsim
