/*
 * Asks the host to start a service and turns the outcome into yes, no or an error, giving up any
 * connection at once.
 */
#include "services/availability.h"

#include "lockdown/errors.h"

namespace velkaro::services {

Result<bool> ServiceAvailable(ServiceHost& host, std::string_view name) {
  auto started = host.StartService(name);
  if (!started) {
    if (is(started.error(), lockdown::ErrServiceNotAllowed)) return false;
    return fail(started.error());
  }
  // Only the device's consent counts; the connection is not needed.
  if (auto stream = host.DialService(*started)) (*stream)->close();
  return true;
}

Result<bool> ServiceAvailable(lockdown::Client& client, std::string_view name) {
  // The host only refers to the client, so a local one is enough.
  LockdownHost host(client);
  return ServiceAvailable(host, name);
}

}  // namespace velkaro::services
