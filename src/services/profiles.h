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
// A phone holds a handful of profiles; a list past these bounds is cut there.
inline constexpr std::size_t kMaxProfiles = 10'000;
inline constexpr std::size_t kMaxProfileBytes = 16u << 20;  // of the profiles' texts together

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
  // The whole answer to the profile list, for the raw appendix; left empty when the list was
  // cut.
  plistx::Dictionary RawProfiles;
  // A TooLarge error when the list passed kMaxProfiles or kMaxProfileBytes and was cut there.
  std::optional<Error> Cut;
};

Result<MCInfo> ReadMC(ServiceHost& host);
Result<MCInfo> ReadMC(lockdown::Client& client);

}  // namespace velkaro::services
