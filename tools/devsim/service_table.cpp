// The one list of device services: adding a service means a row here and its handler.
#include <algorithm>
#include <iterator>

#include "devsim/services.h"

namespace velkaro::devsim {
namespace {

// Maps service names to the functions that serve them, in one constant table that is both listed
// and searched. The two small wrappers here give the shared file conduit its tree, crash reports
// for one service and root files for the other, so that each fits the table's handler signature,
// which takes only the connection.
void serveCrashReportCopy(ServiceConnection& c) {
  serveFileConduit(c, c.phone.services->crashReports);
}

void serveAfc2(ServiceConnection& c) { serveFileConduit(c, c.phone.services->rootFiles); }

// A row may have a null handler, so callers must check before calling it. Two names can share one
// handler, as both diagnostics relay rows do.
constexpr ServiceEntry kServices[] = {
    {"com.apple.afc", "afc", nullptr, true},
    {"com.apple.afc2", "afc2", serveAfc2, false},
    {"com.apple.crashreportcopymobile", "crash-report copy", serveCrashReportCopy, true},
    {"com.apple.crashreportmover", "crash mover", serveCrashMover, true},
    {"com.apple.iosdiagnostics.relay", "diagnostics relay", serveDiagnosticsRelay, true},
    {"com.apple.misagent", "misagent", nullptr, true},
    {"com.apple.mobile.MCInstall", "MCInstall", serveProfiles, true},
    {"com.apple.mobile.diagnostics_relay", "diagnostics relay", serveDiagnosticsRelay, true},
    {"com.apple.mobile.heartbeat", "heartbeat", nullptr, true},
    {"com.apple.mobile.house_arrest", "house arrest", nullptr, true},
    {"com.apple.mobile.installation_proxy", "installation proxy", serveInstallationProxy, true},
    {"com.apple.mobile.mobile_image_mounter", "image mounter", nullptr, true},
    {"com.apple.mobile.notification_proxy", "notification proxy", nullptr, true},
    {"com.apple.mobilebackup2", "mobilebackup2", nullptr, true},
    {"com.apple.springboardservices", "springboard services", nullptr, true},
    {"com.apple.syslog_relay", "syslog relay", nullptr, true},
};

}  // namespace

// The span points at constant data that lives as long as the program, so it may be kept.
std::span<const ServiceEntry> serviceTable() { return kServices; }

// Matches the whole name, so "com.apple.afc" never finds the afc2 row. An unknown name gives null;
// otherwise the pointer leads into the table and is not to be freed.
const ServiceEntry* findService(std::string_view name) {
  auto it = std::ranges::find(kServices, name,
                              [](const ServiceEntry& e) { return std::string_view(e.name); });
  return it == std::end(kServices) ? nullptr : &*it;
}

}  // namespace velkaro::devsim
