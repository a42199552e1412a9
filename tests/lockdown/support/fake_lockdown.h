// FakeLockdown: a phone's lockdown service for the tests, serving any number of connections.
// It answers values by domain and key, pairs following a script (locked, pending, then trusted
// or denied), checks the certificates it is sent, runs sessions in TLS as the server with the
// certificate from pairing (requiring a client certificate from the same root), and starts
// services. Everything it disliked is kept in problems() so tests can assert there was none.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "base/stream.h"
#include "identity.h"
#include "plistx/value.h"
#include "usbmux/pair_record.h"

namespace velkaro::lockdown::testing {

struct FakeService {
  std::uint16_t port = 0;
  bool tls = false;
  bool escrowLocked = false;  // refuses with "EscrowLocked" until the escrow bag is sent
  std::string refusal;        // "InvalidService", "ServiceProhibited", or empty
};

class FakeLockdown {
 public:
  // A phone with its own key (phoneKey()) and the usual values in the root domain.
  FakeLockdown();

  // The phone's values by domain ("" is the root domain). Set before serving.
  std::map<std::string, plistx::Dictionary> domains;
  int lockedAttempts = 0;   // Pair answers "PasswordProtected" this many times first
  int pendingAttempts = 0;  // then "PairingDialogResponsePending" this many times
  bool deniesPairing = false;
  Bytes escrowBag;  // returned by a successful Pair, expected by escrow-locked services
  bool sessionTLS = true;
  std::map<std::string, FakeService> services;

  // Changes the phone's key, as a restored phone would have.
  void useKey(const PhoneKey& key);
  // Accepts sessions from the host of `record`, as if it had paired before.
  void knowHost(const usbmux::PairRecord& record);

  // Serves one connection until the peer closes it.
  void serve(Stream& stream);

  std::vector<plistx::Dictionary> requests() const;
  std::vector<std::string> requestNames() const;
  std::vector<std::string> problems() const;
  // The problems so far, forgetting them (for tests that provoke one on purpose).
  std::vector<std::string> takeProblems();
  int pairingsAccepted() const;

 private:
  struct Host {
    Bytes root;
    Bytes device;
  };
  // Answers one request; `tlsHost` names the paired host when the session switches to TLS
  // after the reply.
  plistx::Dictionary answer(const plistx::Dictionary& req, std::string& tlsHost);
  plistx::Dictionary pair(const plistx::Dictionary& req);
  void problem(std::string what);

  mutable std::mutex mu;
  const PhoneKey* key;
  std::map<std::string, Host> hosts;
  std::vector<plistx::Dictionary> seen;
  std::vector<std::string> faults;
  int accepted = 0;
};

}  // namespace velkaro::lockdown::testing
