#include "scripted_device.h"

#include "base/socket.h"
#include "plistx/plist.h"

namespace velkaro::probe::testing {
namespace {

std::string textAt(const plistx::Dictionary& d, std::string_view key) {
  const plistx::Value* v = plistx::find(d, key);
  const std::string* s = v != nullptr ? v->get<std::string>() : nullptr;
  return s != nullptr ? *s : std::string();
}

}  // namespace

ScriptedPhone::ScriptedPhone(plistx::Dictionary rootValues, RelayScript relay)
    : root(std::move(rootValues)), script(std::move(relay)) {
  auto pair = streamPair().value();
  lockdownClient =
      std::make_unique<lockdown::Client>(std::move(pair.first), usbmux::Device{7, "UDID-7", "USB"});
  Stream* device = pair.second.get();
  deviceEnds.push_back(std::move(pair.second));
  threads.emplace_back([this, device] { serveLockdown(*device); });
}

ScriptedPhone::~ScriptedPhone() {
  if (lockdownClient) (void)lockdownClient->Close();
  for (auto& end : deviceEnds) end->close();
  for (auto& t : threads) t.join();
}

void ScriptedPhone::serveLockdown(Stream& device) {
  for (;;) {
    auto req = plistx::ReadFramed(device);
    if (!req) return;
    const std::string key = textAt(*req, "Key");
    {
      std::lock_guard lock(mu);
      keysSeen.push_back(key);
    }
    if (!dropAtKey.empty() && key == dropAtKey) {
      device.close();
      return;
    }
    plistx::Dictionary reply{{"Request", textAt(*req, "Request")}, {"Key", key}};
    if (const plistx::Value* v = plistx::find(root, key))
      reply["Value"] = *v;
    else
      reply["Error"] = "MissingValue";
    if (!plistx::WriteFramed(device, plistx::Value(reply))) return;
  }
}

void ScriptedPhone::serveRelay(Stream& device) {
  for (;;) {
    auto req = plistx::ReadFramed(device);
    if (!req) return;
    {
      std::lock_guard lock(mu);
      relaySeen.push_back(*req);
    }
    std::optional<plistx::Dictionary> reply;
    if (textAt(*req, "Request") == "Goodbye")
      reply = plistx::Dictionary{{"Status", "Success"}};
    else
      reply = script(*req);
    if (!reply) {
      device.close();
      return;
    }
    if (!plistx::WriteFramed(device, plistx::Value(*reply))) return;
  }
}

::velkaro::Result<lockdown::ServiceInfo> ScriptedPhone::StartService(std::string_view name) {
  if (refuseRelay) return fail(Error("lockdown StartService: \"InvalidService\""));
  return lockdown::ServiceInfo{std::string(name), 50000, false};
}

::velkaro::Result<std::unique_ptr<Stream>> ScriptedPhone::DialService(
    const lockdown::ServiceInfo&) {
  VK_ASSIGN_OR_RETURN(auto pair, streamPair());
  Stream* device = pair.second.get();
  std::lock_guard lock(mu);
  deviceEnds.push_back(std::move(pair.second));
  threads.emplace_back([this, device] { serveRelay(*device); });
  return std::move(pair.first);
}

std::vector<plistx::Dictionary> ScriptedPhone::relayRequests() const {
  std::lock_guard lock(mu);
  return relaySeen;
}

std::vector<std::string> ScriptedPhone::lockdownKeys() const {
  std::lock_guard lock(mu);
  return keysSeen;
}

plistx::Dictionary registryAnswer(plistx::Dictionary registry) {
  return {{"Status", "Success"},
          {"Diagnostics", plistx::Dictionary{{"IORegistry", std::move(registry)}}}};
}

}  // namespace velkaro::probe::testing
