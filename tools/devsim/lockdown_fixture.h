// LockdownFixture: what a phone's lockdown service knows and how it behaves. The values come
// from the lockdown/ folder beside phone.json, written as the phone answers them:
//   root.plist          the answer to GetValue of the whole root domain
//   root-by-key.plist   root keys the phone leaves out of that answer but gives when asked by name
//   <domain>.plist      the answer for one domain, e.g. com.apple.mobile.battery.plist
//   device-key.pem      the phone's own RSA key (DevicePublicKey is its public half)
// and the behaviour from the "lockdown" entry of phone.json (see fixtures/README.md).
#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>

#include "base/bytes.h"
#include "base/error.h"
#include "devsim/pairing_script.h"
#include "plistx/value.h"

namespace velkaro::devsim {

struct LockdownFixture {
  plistx::Dictionary root;  // with DevicePublicKey from the key
  plistx::Dictionary rootByKey;
  std::map<std::string, plistx::Dictionary> domains;
  Bytes keyPEM;                    // "RSA PRIVATE KEY"
  Bytes publicKeyPEM;              // "RSA PUBLIC KEY", as DevicePublicKey gives it
  PairingScript pairing;           // how the phone answers successive pairing attempts
  bool escrowBag = true;           // a successful pairing gives the host an escrow bag
  bool escrowLocked = false;       // services are refused with EscrowLocked until the bag is sent
  std::set<std::string> services;  // the services the phone offers
  std::set<std::string> tlsServices;         // those that want TLS on their connection
  std::set<std::string> prohibitedServices;  // offered, but refused with ServiceProhibited

  // A root value, also one only given by key; nullptr when the phone has none.
  const plistx::Value* rootValue(const std::string& key) const;
};

// Reads `folder`/lockdown with the behaviour in `behaviour` (the "lockdown" entry of phone.json,
// or null).
Result<LockdownFixture> loadLockdownFixture(const std::filesystem::path& folder,
                                            const nlohmann::json* behaviour);

}  // namespace velkaro::devsim
