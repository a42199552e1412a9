// ServiceHost: what the service clients need from a lockdown session (start a service, reach
// its port). LockdownHost is the real one; tests give scripted services over in-process pipes.
#pragma once

#include <memory>
#include <string_view>

#include "base/stream.h"
#include "lockdown/client.h"

namespace velkaro::services {

class ServiceHost {
 public:
  virtual ~ServiceHost() = default;
  virtual Result<lockdown::ServiceInfo> StartService(std::string_view name) = 0;
  virtual Result<std::unique_ptr<Stream>> DialService(const lockdown::ServiceInfo& service) = 0;
  // StartService followed by DialService.
  Result<std::unique_ptr<Stream>> OpenService(std::string_view name);
};

// Starts and reaches services through a lockdown client in a session.
class LockdownHost final : public ServiceHost {
 public:
  explicit LockdownHost(lockdown::Client& client) : client(client) {}
  Result<lockdown::ServiceInfo> StartService(std::string_view name) override;
  Result<std::unique_ptr<Stream>> DialService(const lockdown::ServiceInfo& service) override;

 private:
  lockdown::Client& client;
};

}  // namespace velkaro::services
