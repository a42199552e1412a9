/*
 * Joins starting and dialing a service into one call, and hands both steps of the real host to the
 * lockdown client.
 */
#include "services/service_host.h"

namespace velkaro::services {

Result<std::unique_ptr<Stream>> ServiceHost::OpenService(std::string_view name) {
  // A failed start returns its error here, and nothing is dialed.
  VK_ASSIGN_OR_RETURN(lockdown::ServiceInfo service, StartService(name));
  return DialService(service);
}

Result<lockdown::ServiceInfo> LockdownHost::StartService(std::string_view name) {
  return client.StartService(name);
}

Result<std::unique_ptr<Stream>> LockdownHost::DialService(const lockdown::ServiceInfo& service) {
  return client.DialService(service);
}

}  // namespace velkaro::services
