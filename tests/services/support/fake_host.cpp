/*
 * Starts and dials scripted services, logging each attempt before deciding its outcome. Queued
 * refusals are used up first, one per attempt; a successful dial then makes a stream pair, gives
 * one end to the caller and runs the handler on the other in a new thread. The host owns the
 * device ends and the threads until it is destroyed.
 */
#include "fake_host.h"

#include <fmt/format.h>

#include "lockdown/errors.h"

namespace velkaro::services::testing {

FakeHost::~FakeHost() {
  {
    // Closing the device ends first wakes handlers still waiting in a read; joining before that
    // could block forever.
    std::lock_guard lock(mu);
    for (auto& end : deviceEnds) end->close();
  }
  for (auto& t : threads) t.join();
}

void FakeHost::serve(const std::string& name, Handler handler, bool tls) {
  std::lock_guard lock(mu);
  // Serving a name again replaces its handler but keeps its queued refusals.
  services[name].handler = std::move(handler);
  services[name].tls = tls;
}

void FakeHost::refuseStart(const std::string& name, Error err) {
  std::lock_guard lock(mu);
  services[name].startRefusals.push_back(std::move(err));
}

void FakeHost::refuseDial(const std::string& name, Error err) {
  std::lock_guard lock(mu);
  services[name].dialRefusals.push_back(std::move(err));
}

Result<lockdown::ServiceInfo> FakeHost::StartService(std::string_view name) {
  std::lock_guard lock(mu);
  events.push_back(fmt::format("start {}", name));
  auto it = services.find(std::string(name));
  if (it != services.end() && !it->second.startRefusals.empty()) {
    Error err = it->second.startRefusals.front();
    it->second.startRefusals.pop_front();
    return fail(err);
  }
  // A name known only through its refusals has an entry without a handler, so it counts as not
  // served.
  if (it == services.end() || !it->second.handler)
    return fail(Error::compose(
        fmt::format("{}: {} (InvalidService)", lockdown::ErrServiceNotAllowed.text, name),
        {lockdown::ErrServiceNotAllowed}));
  return lockdown::ServiceInfo{std::string(name), 49152, it->second.tls};
}

Result<std::unique_ptr<Stream>> FakeHost::DialService(const lockdown::ServiceInfo& service) {
  std::lock_guard lock(mu);
  events.push_back("dial " + service.name);
  Service& s = services[service.name];
  if (!s.dialRefusals.empty()) {
    Error err = s.dialRefusals.front();
    s.dialRefusals.pop_front();
    return fail(err);
  }
  VK_ASSIGN_OR_RETURN(auto pair, streamPair());
  // The raw pointer stays valid after the move below, since only ownership of the stream changes
  // hands.
  Stream* device = pair.second.get();
  deviceEnds.push_back(std::move(pair.second));
  threads.emplace_back([handler = s.handler, device] {
    handler(*device);
    device->close();
  });
  return std::move(pair.first);
}

std::vector<std::string> FakeHost::log() const {
  std::lock_guard lock(mu);
  return events;
}

}  // namespace velkaro::services::testing
