// FakeHost: a device's service starter for the tests. Services are scripted by name: started
// services connect to a handler that plays the device on its own thread over an in-process
// pipe; refusals of the start or of the connection can be queued.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/socket.h"
#include "services/service_host.h"

namespace velkaro::services::testing {

class FakeHost final : public ServiceHost {
 public:
  using Handler = std::function<void(Stream& device)>;

  ~FakeHost() override;

  // A service that starts and serves each connection with `handler`.
  void serve(const std::string& name, Handler handler, bool tls = false);
  // The next starts of `name` fail with these errors, one each, before it serves again; a
  // service that was never served fails every start with "InvalidService".
  void refuseStart(const std::string& name, Error err);
  // The next connections to `name` fail with these errors, one each.
  void refuseDial(const std::string& name, Error err);

  Result<lockdown::ServiceInfo> StartService(std::string_view name) override;
  Result<std::unique_ptr<Stream>> DialService(const lockdown::ServiceInfo& service) override;

  // "start <name>" and "dial <name>" in the order they happened.
  std::vector<std::string> log() const;

 private:
  struct Service {
    Handler handler;
    bool tls = false;
    std::deque<Error> startRefusals, dialRefusals;
  };
  mutable std::mutex mu;
  std::map<std::string, Service> services;
  std::vector<std::string> events;
  std::vector<std::unique_ptr<Stream>> deviceEnds;
  std::vector<std::thread> threads;
};

}  // namespace velkaro::services::testing
