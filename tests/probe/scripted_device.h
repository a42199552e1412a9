// A phone for the probe tests: a lockdown peer that answers root values (and drops the connection
// when asked for a chosen key), and a diagnostics relay whose replies a script decides.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "lockdown/client.h"
#include "plistx/value.h"
#include "services/service_host.h"

namespace velkaro::probe::testing {

// The reply to one relay request; nothing closes the connection instead.
using RelayScript = std::function<std::optional<plistx::Dictionary>(const plistx::Dictionary&)>;

class ScriptedPhone final : public services::ServiceHost {
 public:
  ScriptedPhone(plistx::Dictionary rootValues, RelayScript relay);
  ~ScriptedPhone() override;

  // The lockdown connection closes when this key is asked for.
  std::string dropAtKey;
  // Starting the relay fails (under both of its names).
  bool refuseRelay = false;

  lockdown::Client& client() { return *lockdownClient; }
  std::vector<plistx::Dictionary> relayRequests() const;
  std::vector<std::string> lockdownKeys() const;

  ::velkaro::Result<lockdown::ServiceInfo> StartService(std::string_view name) override;
  ::velkaro::Result<std::unique_ptr<Stream>> DialService(
      const lockdown::ServiceInfo& service) override;

 private:
  void serveLockdown(Stream& device);
  void serveRelay(Stream& device);

  plistx::Dictionary root;
  RelayScript script;
  std::unique_ptr<lockdown::Client> lockdownClient;
  std::vector<std::unique_ptr<Stream>> deviceEnds;
  std::vector<std::thread> threads;
  mutable std::mutex mu;
  std::vector<plistx::Dictionary> relaySeen;
  std::vector<std::string> keysSeen;
};

// {"Status": "Success", "Diagnostics": {"IORegistry": registry}}.
plistx::Dictionary registryAnswer(plistx::Dictionary registry);

}  // namespace velkaro::probe::testing
