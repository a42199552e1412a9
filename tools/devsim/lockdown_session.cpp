// Sessions and services of the lockdown service: StartSession with TLS as the server,
// StopSession, and StartService with a port of the service's own.
#include <fmt/format.h>

#include <ctime>

#include "devsim/borrowed_stream.h"
#include "devsim/host_certificates.h"
#include "devsim/lockdown_connection.h"
#include "devsim/lockdown_service.h"
#include "devsim/ossl.h"
#include "devsim/random_id.h"
#include "devsim/request_fields.h"
#include "devsim/services.h"
#include "devsim/simulator.h"
#include "lockdown/tls_stream.h"

namespace velkaro::devsim {
namespace {

// Service ports run from here to 65535 and then wrap. kLockdownPort (62078) lies inside that
// range, so startService has to step over it when it advances nextPort.
constexpr std::uint16_t kFirstServicePort = 49152;
constexpr std::uint16_t kLockdownPort = 62078;
constexpr std::string_view kRelayService = "com.apple.mobile.diagnostics_relay";

// What a phone whose TLS is broken sends instead of a handshake.
constexpr std::string_view kNotTLS = "HTTP/1.1 400 Bad Request\r\n\r\n";

}  // namespace

// Checks the request, records the session on the connection and asks for TLS through `after`; the
// handshake itself is left to startTLS, which uses the host stored in c.host. Every refusal
// returns before c or `after` is changed, so the connection stays as it was.
plistx::Dictionary LockdownService::startSession(Connection& c, const plistx::Dictionary& req,
                                                 After& after) {
  plistx::Dictionary reply{{"Request", "StartSession"}};
  auto hostID = stringField(req, "HostID");
  auto buid = stringField(req, "SystemBUID");
  if (stringField(req, "ProtocolVersion") != "2" || !hostID || !buid) {
    protocolError("StartSession needs ProtocolVersion \"2\", HostID and SystemBUID strings");
    reply["Error"] = "InvalidRequest";
    return reply;
  }
  if (!c.sessionID.empty()) {
    protocolError("StartSession while a session runs");
    reply["Error"] = "SessionActive";
    return reply;
  }
  {
    // hosts is read under mu. The matching entry is copied into c.host, so later steps of the
    // session work on that copy and need no lock for it. A known HostID with a different
    // SystemBUID gets its own error, separate from an unknown HostID.
    std::lock_guard lock(mu);
    auto host = hosts.find(*hostID);
    if (host == hosts.end()) {
      reply["Error"] = "InvalidHostID";
      return reply;
    }
    if (host->second.buid != *buid) {
      reply["Error"] = "InvalidPairRecord";
      return reply;
    }
    c.host = host->second;
  }
  std::string id = newUuid();
  c.sessionID = id;
  c.hostID = *hostID;
  reply["SessionID"] = id;
  reply["EnableSessionSSL"] = true;
  after = After::StartTLS;
  return reply;
}

plistx::Dictionary LockdownService::stopSession(Connection& c, const plistx::Dictionary& req,
                                                After& after) {
  plistx::Dictionary reply{{"Request", "StopSession"}};
  auto id = stringField(req, "SessionID");
  // A missing SessionID also ends up here, because an empty optional differs from any string. The
  // emptiness test comes first because an idle connection has "" as its session ID, which a
  // request carrying "" would otherwise match.
  if (c.sessionID.empty() || id != c.sessionID) {
    protocolError(fmt::format("StopSession for session {:?}, but the running one is {:?}",
                              id.value_or("(none)"), c.sessionID));
    reply["Error"] = "InvalidSessionID";
    return reply;
  }
  // An empty sessionID is what marks the connection as having no session; c.host keeps its old
  // value until the next startSession overwrites it.
  c.sessionID.clear();
  c.hostID.clear();
  after = After::StopTLS;
  return reply;
}

// Runs the checks from request shape to session, service name and escrow bag, and the first
// failure decides the Error. Only a request that passes them all uses up a port number.
plistx::Dictionary LockdownService::startService(const Connection& c,
                                                 const plistx::Dictionary& req) {
  plistx::Dictionary reply{{"Request", "StartService"}};
  auto name = stringField(req, "Service");
  if (!name || name->empty()) {
    protocolError("StartService without a Service name");
    reply["Error"] = "InvalidRequest";
    return reply;
  }
  // Set before the remaining checks, so the later error replies name the service too.
  reply["Service"] = *name;
  // An absent EscrowBag is accepted at this point; only one of the wrong type is refused. Whether
  // a bag is needed is decided below, under the lock.
  if (req.contains("EscrowBag") && !bytesField(req, "EscrowBag")) {
    protocolError("StartService with an EscrowBag that is not data");
    reply["Error"] = "InvalidRequest";
    return reply;
  }
  if (c.sessionID.empty()) {
    reply["Error"] = "NoRunningSession";
    return reply;
  }
  if (!fixture.services.contains(*name)) {
    reply["Error"] = "InvalidService";
    return reply;
  }
  if (fixture.prohibitedServices.contains(*name)) {
    reply["Error"] = "ServiceProhibited";
    return reply;
  }

  // mu guards escrowLocked, nextPort and relayRefusalsLeft. It is a unique_lock because
  // protocolError and sim.servePort are called only after it has been released.
  std::unique_lock lock(mu);
  const Host& host = c.host;
  if (escrowLocked) {
    const Bytes* bag = bytesField(req, "EscrowBag");
    // A wrong bag and a missing bag give the host the same EscrowLocked answer, but only the wrong
    // one is also reported as a protocol error.
    if (bag && *bag != host.escrowBag) {
      lock.unlock();
      protocolError(
          fmt::format("StartService {}: the escrow bag is not the one from pairing", *name));
      reply["Error"] = "EscrowLocked";
      return reply;
    }
    if (!bag) {
      reply["Error"] = "EscrowLocked";
      return reply;
    }
  }
  std::uint16_t port = nextPort;
  // The test for 65535 comes before the addition, which would otherwise wrap a 16-bit port to 0.
  // So 65535 is followed by 49152, and 62077 by 62079, since 62078 is skipped.
  nextPort = nextPort == 65535 ? kFirstServicePort : static_cast<std::uint16_t>(nextPort + 1);
  if (nextPort == kLockdownPort) ++nextPort;
  // A relay that is slow to come up: its port is given but nobody listens there yet, so the
  // multiplexer refuses the connection.
  if (*name == kRelayService && relayRefusalsLeft > 0) {
    // With relayRefusalsLeft at 2, the first two starts answer with a port that is never opened
    // and the third one is served. The refused starts use up port numbers as well.
    --relayRefusalsLeft;
    lock.unlock();
    reply["Port"] = static_cast<std::int64_t>(port);
    if (fixture.tlsServices.contains(*name)) reply["EnableServiceSSL"] = true;
    return reply;
  }
  lock.unlock();

  const bool tls = fixture.tlsServices.contains(*name);
  // Each start opens the port for one connection, as the phone does.
  sim.servePort(
      port,
      [this, name = *name, tls, host, port](const Phone&, Stream& s) {
        // The handler runs after startService may have returned, so name, tls, port and the Host
        // are captured by value; capturing the reference `host` this way copies the object. Only
        // `this` is held by pointer, so the service must outlive the open port.
        serveService(s, name, tls, host, port);
      },
      device.udid);
  reply["Port"] = static_cast<std::int64_t>(port);
  if (tls) reply["EnableServiceSSL"] = true;
  return reply;
}

void LockdownService::serveService(Stream& stream, const std::string& name, bool tls,
                                   const Host& host, std::uint16_t port) {
  // The port is given up before the handshake and the handler, which may take long, so that it
  // does not stay open while this connection is being served.
  sim.stopServing(port, device.udid);
  // secured owns the TLS stream, while s points at whichever stream the handler should use.
  // secured is declared at function level so that it lives until the handler returns.
  std::unique_ptr<Stream> secured;
  Stream* s = &stream;
  if (tls) {
    auto t = serverTLS(stream, host);
    if (!t) {
      if (currentFault() != Fault::WrongDeviceCertificate)
        protocolError(fmt::format("service {} TLS: {}", name, t.error().text()));
      return;
    }
    secured = std::move(*t);
    s = secured.get();
  }
  // A handler registered with the simulator under this name wins over the built-in table, and it
  // receives the stream after TLS is already in place.
  if (PortHandler replaced = sim.serviceHandler(name)) {
    replaced(device, *s);
    return;
  }
  const ServiceEntry* entry = findService(name);
  if (!entry || !entry->handler) {
    fmt::print(stderr, "velkaro-devsim: {} has no simulation yet; closing its connection\n", name);
    return;
  }
  ServiceConnection connection(sim, device, *s, entry->label);
  entry->handler(connection);
}

// On success c.tls holds the encrypted stream, which works on top of c.plain, so c.plain has to
// stay alive as long as it. On false c.tls is left untouched.
bool LockdownService::startTLS(Connection& c) {
  const Fault f = currentFault();
  if (f == Fault::NotTLS) {
    (void)c.plain.writeAll(asBytes(kNotTLS));
    return false;
  }
  auto t = serverTLS(c.plain, c.host);
  if (!t) {
    // A host that refuses the wrong certificate is doing its job.
    if (f != Fault::WrongDeviceCertificate)
      protocolError(fmt::format("session TLS: {}", t.error().text()));
    return false;
  }
  c.tls = std::move(*t);
  return true;
}

// Performs the server side of the handshake over a stream that the caller keeps owning; the result
// refers to `plain` and must not outlive it. Both startTLS and serveService use it, so a
// certificate fault affects sessions and services alike.
Result<std::unique_ptr<Stream>> LockdownService::serverTLS(Stream& plain, const Host& host) {
  lockdown::TlsIdentity identity{host.device, fixture.keyPEM};
  if (currentFault() == Fault::WrongDeviceCertificate) {
    std::lock_guard lock(mu);
    // Made on first use and then kept, so later handshakes present the same certificate. It is
    // signed with the fixture's own key because identity still carries that key, and a TLS server
    // needs a certificate that matches its private key.
    if (strangerCertificate.empty()) {
      VK_ASSIGN_OR_RETURN(auto key, ossl::privateKeyFromPEM(fixture.keyPEM));
      VK_ASSIGN_OR_RETURN(strangerCertificate, selfSignedCertificate(key.get()));
    }
    identity.certificatePEM = strangerCertificate;
  }
  // The callback judges the certificate the host presents against the root in its pairing. root is
  // captured by value, so the callback does not depend on `host` staying alive, and the time is
  // read at each check.
  VK_ASSIGN_OR_RETURN(auto ctx,
                      lockdown::TlsContext::server(identity, [root = host.root](ByteView der) {
                        return checkIssuedByRoot(der, root, std::time(nullptr));
                      }));
  VK_ASSIGN_OR_RETURN(auto tls, ctx.handshake(std::make_unique<BorrowedStream>(plain)));
  return std::unique_ptr<Stream>(std::move(tls));
}

}  // namespace velkaro::devsim
