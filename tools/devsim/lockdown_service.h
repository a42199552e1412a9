// LockdownService: one phone's lockdown service on port 62078, as a host meets it. It answers
// values from the phone's fixture (only the basic ones before a session), pairs following the
// phone's pairing script after checking the certificates it is sent, runs sessions in TLS as the
// server with the phone's key and the certificate from pairing (the host's certificate must come
// from the paired root), and starts services on ports of their own. What a correct host would
// never send is answered with a refusal and reported as a protocol error of the simulator.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.h"
#include "base/stream.h"
#include "devsim/fault.h"
#include "devsim/pairing_script.h"
#include "devsim/phone.h"
#include "plistx/value.h"

namespace velkaro::devsim {

class Simulator;

class LockdownService {
 public:
  // The phone must have a lockdown fixture; the simulator must outlive the service's connections.
  LockdownService(Simulator& sim, const Phone& phone);

  // Serves one connection until the host closes it.
  void serve(Stream& stream);

  // Replaces the pairing script, starting it from its first step.
  void setPairingScript(PairingScript script);
  void setFault(Fault fault);
  void setEscrowLocked(bool locked);

  // The HostID of every Pair request answered, in order.
  std::vector<std::string> pairingAttempts() const;
  bool trusts(std::string_view hostID) const;
  // Forgets every paired host, as "Reset Location & Privacy" on the phone does.
  void forgetHosts();

  const Phone& phone() const { return device; }

 private:
  // A host the user trusted, with what it paired with.
  struct Host {
    std::string buid;
    Bytes root;
    Bytes device;
    Bytes escrowBag;
  };
  struct Connection;
  enum class After { Nothing, StartTLS, StopTLS };

  plistx::Dictionary answer(Connection& c, const plistx::Dictionary& req, After& after);
  plistx::Dictionary getValue(const Connection& c, const plistx::Dictionary& req);
  plistx::Dictionary pair(const plistx::Dictionary& req);
  plistx::Dictionary startSession(Connection& c, const plistx::Dictionary& req, After& after);
  plistx::Dictionary stopSession(Connection& c, const plistx::Dictionary& req, After& after);
  plistx::Dictionary startService(const Connection& c, const plistx::Dictionary& req);
  // Switches the connection to TLS as the server for the session's host; false when the
  // handshake failed and the connection is of no more use.
  bool startTLS(Connection& c);
  void serveService(Stream& stream, const std::string& name, bool tls, const Host& host,
                    std::uint16_t port);
  Result<std::unique_ptr<Stream>> serverTLS(Stream& plain, const Host& host);
  void protocolError(std::string what);
  Fault currentFault() const;

  Simulator& sim;
  const Phone& device;
  const LockdownFixture& fixture;

  mutable std::mutex mu;  // everything below
  PairingScript script;
  Fault fault = Fault::None;
  bool escrowLocked;
  std::map<std::string, Host, std::less<>> hosts;  // by HostID
  std::vector<std::string> attempts;
  std::uint16_t nextPort = 49152;
  int relayRefusalsLeft;      // relay starts whose port will refuse the connection
  Bytes strangerCertificate;  // made on first use
};

}  // namespace velkaro::devsim
