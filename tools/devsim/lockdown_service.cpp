// The lockdown service's connection loop, its request check, and the value requests.
#include "devsim/lockdown_service.h"

#include <fmt/format.h>

#include <algorithm>

#include "devsim/lockdown_connection.h"
#include "devsim/lockdown_wire.h"
#include "devsim/request_fields.h"
#include "devsim/simulator.h"
#include "plistx/plist.h"

namespace velkaro::devsim {
namespace {

// What a phone tells a host it has no session with.
constexpr std::string_view kPublicKeys[] = {
    "BuildVersion", "DeviceClass", "DeviceName",     "DevicePublicKey", "HardwareModel",
    "ProductName",  "ProductType", "ProductVersion", "UniqueDeviceID",  "WiFiAddress",
};

bool isPublic(std::string_view key) {
  return std::find(std::begin(kPublicKeys), std::end(kPublicKeys), key) != std::end(kPublicKeys);
}

// Another key than `key`, for the fault that answers out of step.
std::string otherKey(const std::string& key) {
  return key == "DeviceName" ? "ProductType" : "DeviceName";
}

}  // namespace

// The phone and its fixture are held by reference and must outlive the service. The script, the
// lock state and the refusal count are copied, because they change while the service runs and the
// fixture must not.
LockdownService::LockdownService(Simulator& s, const Phone& p)
    : sim(s),
      device(p),
      fixture(*p.lockdown),
      script(p.lockdown->pairing),
      escrowLocked(p.lockdown->escrowLocked),
      relayRefusalsLeft(p.services ? p.services->relayRefusals : 0) {}

void LockdownService::setPairingScript(PairingScript s) {
  std::lock_guard lock(mu);
  script = std::move(s);
}

void LockdownService::setFault(Fault f) {
  std::lock_guard lock(mu);
  fault = f;
}

void LockdownService::setEscrowLocked(bool locked) {
  std::lock_guard lock(mu);
  escrowLocked = locked;
}

// Returns a copy, so the caller can read it while other connections go on pairing.
std::vector<std::string> LockdownService::pairingAttempts() const {
  std::lock_guard lock(mu);
  return attempts;
}

bool LockdownService::trusts(std::string_view hostID) const {
  std::lock_guard lock(mu);
  return hosts.find(hostID) != hosts.end();
}

// A Connection holds its Host by value, so clearing the map does not take the certificates from a
// session already running.
void LockdownService::forgetHosts() {
  std::lock_guard lock(mu);
  hosts.clear();
}

// Takes `mu`, which is not recursive, so it must not be called with the lock held.
Fault LockdownService::currentFault() const {
  std::lock_guard lock(mu);
  return fault;
}

void LockdownService::protocolError(std::string what) {
  sim.reportProtocolError(fmt::format("lockdown of {}: {}", device.udid, what));
}

// Handles one request at a time: read, answer, write, then switch the stream if the answer asked
// for it. Returning ends the service for this connection, whether the host left, a fault struck or
// a handshake failed.
void LockdownService::serve(Stream& stream) {
  Connection c(stream);
  for (;;) {
    // The stream is asked for anew each round, since the previous request may have switched
    // between plain text and TLS.
    auto req = readLockdownRequest(c.current());
    if (!req) {
      // A host that simply hangs up is normal; only other read failures are reported.
      if (!is(req.error(), ErrEOF) && !is(req.error(), ErrClosed))
        protocolError(fmt::format("reading request: {}", req.error().text()));
      return;
    }
    After after = After::Nothing;
    plistx::Dictionary reply = answer(c, *req, after);
    // The request has already been answered at this point, so its effects, such as a stored
    // pairing, remain even though the host sees the exchange break.
    if (Fault broken = sim.beginExchange(); broken != Fault::None) {
      sim.breakExchange(c.current(), broken);
      return;
    }
    // Read once, so that the write and the decision to stop agree even if the fault is changed in
    // between.
    const bool drop = currentFault() == Fault::DropMidReply;
    auto written = writeLockdownReply(c.current(), reply, drop ? Fault::DropMidReply : Fault::None);
    if (!written || drop) return;
    // Switching only after the write sends the reply to StartSession before the handshake begins,
    // and the reply to StopSession still inside TLS.
    if (after == After::StartTLS && !startTLS(c)) return;
    // The session's TLS ends with it; the connection goes on in plain text.
    if (after == After::StopTLS) c.tls.reset();
  }
}

plistx::Dictionary LockdownService::answer(Connection& c, const plistx::Dictionary& req,
                                           After& after) {
  // Without a name there is nothing to echo, so this refusal alone carries no "Request" field.
  auto name = stringField(req, "Request");
  if (!name || name->empty()) {
    protocolError("request without a \"Request\" name");
    return {{"Error", "InvalidRequest"}};
  }
  plistx::Dictionary refused{{"Request", *name}, {"Error", "InvalidRequest"}};
  if (auto label = stringField(req, "Label"); !label || label->empty()) {
    protocolError(fmt::format("{} without a \"Label\"", *name));
    return refused;
  }
  if (*name == "QueryType") return {{"Request", *name}, {"Type", "com.apple.mobile.lockdown"}};
  if (*name == "GetValue") return getValue(c, req);
  if (*name == "Pair") return pair(req);
  if (*name == "StartSession") return startSession(c, req, after);
  if (*name == "StopSession") return stopSession(c, req, after);
  if (*name == "StartService") return startService(c, req);
  protocolError(fmt::format("unknown request {:?}", *name));
  return refused;
}

// Reads the optional domain and key, finds the value the host may see at this stage, and answers
// with it or with MissingValue. Both absent means the whole root domain, a domain alone means all
// of it, and a key alone is looked up in root.
plistx::Dictionary LockdownService::getValue(const Connection& c, const plistx::Dictionary& req) {
  plistx::Dictionary reply{{"Request", "GetValue"}};
  std::string domain, key;
  // Both fields follow the same rules: absent is allowed, present must be non-empty text, and what
  // was sent is echoed in the reply.
  for (auto [field, out] : {std::pair{"Domain", &domain}, std::pair{"Key", &key}}) {
    if (!req.contains(field)) continue;
    auto text = stringField(req, field);
    if (!text || text->empty()) {
      // A host leaves out what it does not ask for rather than sending it empty.
      protocolError(fmt::format("GetValue with a {} that is not a non-empty string", field));
      reply["Error"] = "InvalidRequest";
      return reply;
    }
    *out = *text;
    reply[field] = *text;
  }
  // Only the echo changes, not the lookup: asked for DeviceName, the phone answers with Key
  // "ProductType" but the value of DeviceName. A request without a key is unaffected.
  if (!key.empty() && currentFault() == Fault::OtherKeyEcho) reply["Key"] = otherKey(key);

  const bool inSession = !c.sessionID.empty();
  const plistx::Value* found = nullptr;
  // Declared outside the branches because `found` may point to it until the value is copied into
  // the reply.
  plistx::Value whole;
  if (domain.empty() && key.empty()) {
    plistx::Dictionary root;
    // Values held in rootByKey never appear in this listing, even during a session; they have to
    // be asked for by name.
    for (const auto& [k, v] : fixture.root)
      if (inSession || isPublic(k)) root.emplace(k, v);
    whole = plistx::Value(std::move(root));
    found = &whole;
  } else if (domain.empty()) {
    found = inSession || isPublic(key) ? fixture.rootValue(key) : nullptr;
  } else if (auto d = fixture.domains.find(domain); inSession && d != fixture.domains.end()) {
    if (key.empty()) {
      whole = plistx::Value(d->second);
      found = &whole;
    } else {
      found = plistx::find(d->second, key);
    }
  }
  // An unknown key or domain, a key that is not public and any domain before a session all end
  // here with the same error, so the host cannot tell them apart. None is reported as a protocol
  // error, as a correct host may ask for them.
  if (!found) {
    reply["Error"] = "MissingValue";
    return reply;
  }
  reply["Value"] = *found;
  return reply;
}

}  // namespace velkaro::devsim
