// ListApps: the installed apps as the installation proxy lists them (the analysis looks for
// jailbreak tools among them and adds up their storage).
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "lockdown/client.h"
#include "services/service_host.h"

namespace velkaro::services {

inline constexpr std::string_view kInstallationProxy = "com.apple.mobile.installation_proxy";
inline constexpr std::chrono::seconds kListAppsTimeout{60};
// A phone has a few thousand apps at most; a listing past these bounds is cut there.
inline constexpr std::size_t kMaxApps = 50'000;
inline constexpr std::size_t kMaxAppBytes = 64u << 20;  // of the apps' texts together

struct App {
  std::string BundleID;
  std::string Name;  // the display name, else the bundle name
  std::string Version;
  std::string Type;            // as the device names it, such as "User"
  std::int64_t DiskUsage = 0;  // static plus dynamic, in bytes
};

// The apps gathered, and the error that ended the listing early (they are kept then); a listing
// past kMaxApps or kMaxAppBytes ends with a TooLarge error.
struct AppListing {
  std::vector<App> Apps;
  std::optional<Error> Err;
};

AppListing ListApps(ServiceHost& host);
AppListing ListApps(lockdown::Client& client);

}  // namespace velkaro::services
