// ServiceAvailable: whether the device agrees to start a service (such as com.apple.afc2, which
// only jailbroken phones offer).
#pragma once

#include <string_view>

#include "lockdown/client.h"
#include "services/service_host.h"

namespace velkaro::services {

// True once the device started the service, whether or not its port could then be reached.
// A refusal (not allowed) gives false; any other failure gives its error, which also means
// "not available".
Result<bool> ServiceAvailable(ServiceHost& host, std::string_view name);
Result<bool> ServiceAvailable(lockdown::Client& client, std::string_view name);

}  // namespace velkaro::services
