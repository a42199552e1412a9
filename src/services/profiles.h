// ReadMC: the installed configuration profiles and the cloud configuration, as the profile
// service lists them (the analysis looks for device management and supervision).
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lockdown/client.h"
#include "plistx/value.h"
#include "services/service_host.h"

namespace velkaro::services {

inline constexpr std::string_view kProfileService = "com.apple.mobile.MCInstall";
inline constexpr std::chrono::seconds kProfileTimeout{30};

struct Profile {
  std::string Identifier;
  std::string DisplayName;
  std::string Organization;
  bool IsMDM = false;
  bool RemovalDisallowed = false;
};

struct MCInfo {
  // The ordered identifiers first, then those only the metadata names (by identifier).
  std::vector<Profile> Profiles;
  // Set only when the device gave a non-empty cloud configuration.
  std::optional<plistx::Dictionary> Cloud;
  // The whole answer to the profile list, for the raw appendix.
  plistx::Dictionary RawProfiles;
};

Result<MCInfo> ReadMC(ServiceHost& host);
Result<MCInfo> ReadMC(lockdown::Client& client);

}  // namespace velkaro::services
