/*
 * Plays the phone's end of a connection: serve reads a framed request, logs it, has answer build
 * the reply, writes that and, when answer names a host, moves the connection to TLS. Pairing and
 * knowHost fill the same table of hosts that StartSession looks in. One mutex guards the tables
 * and logs, so a test can read them while serve runs on another thread. problem() takes that mutex
 * itself and must be called without holding it. Breaches of the protocol are noted there, and some
 * of them still get a normal reply.
 */
#include "fake_lockdown.h"

#include <fmt/format.h>

#include <utility>

#include "lockdown/certificate_check.h"
#include "lockdown/openssl_util.h"
#include "lockdown/tls_stream.h"
#include "plistx/plist.h"
#include "streams.h"

namespace velkaro::lockdown::testing {
namespace {

// One fixed ID is given to each session, so StopSession can be checked without remembering which
// sessions are open.
constexpr const char* kSessionID = "2F0C9A4E-SESSION";

// An absent key and a value that isn't a string both come back empty, so callers test for empty
// and can't tell the two apart.
std::string stringAt(const plistx::Dictionary& d, const std::string& key) {
  auto it = d.find(key);
  if (it == d.end()) return {};
  return plistx::String(it->second).value_or("");
}

// The pointer leads into `d` and is valid only as long as that dictionary; pair copies the bytes
// before it keeps them.
const Bytes* bytesAt(const plistx::Dictionary& d, const std::string& key) {
  auto it = d.find(key);
  return it == d.end() ? nullptr : it->second.get<Bytes>();
}

// Works on a copy of the reply built so far, so fields already set stay beside the error. A
// GetValue for an unknown key answers with Request, the echoed Domain and Key, and Error.
plistx::Dictionary refusal(plistx::Dictionary reply, const char* code) {
  reply["Error"] = code;
  return reply;
}

// Whether a PEM certificate carries the public key of the PEM private key.
bool certifiesKey(const Bytes& certPEM, const Bytes& privatePEM) {
  auto cert = ossl::certificateFromPEM(certPEM);
  auto key = ossl::privateKeyFromPEM(privatePEM);
  // Both parses must succeed before the pointers are used. EVP_PKEY_eq gives 1 for equal keys, but
  // 0 or a negative number otherwise, so the result can't be used as a plain truth value.
  return cert && key && EVP_PKEY_eq(X509_get0_pubkey(cert->get()), key->get()) == 1;
}

// Converts to DER first because checkIssuedBy takes the form in which the TLS callback receives a
// certificate. A certificate that can't be parsed returns its own error before the issuer is
// looked at.
Result<void> issuedBy(const Bytes& certPEM, const Bytes& rootPEM) {
  VK_ASSIGN_OR_RETURN(auto cert, ossl::certificateFromPEM(certPEM));
  VK_ASSIGN_OR_RETURN(Bytes der, ossl::certificateToDER(cert.get()));
  return checkIssuedBy(der, rootPEM);
}

}  // namespace

FakeLockdown::FakeLockdown() : key(&phoneKey()) {
  domains[""] = {
      {"DeviceName", "Test iPhone"},
      {"ProductType", "iPhone14,5"},
      {"ProductVersion", "17.5"},
      {"DeviceClass", "iPhone"},
      {"DevicePublicKey", key->publicPKCS1PEM},
      {"WiFiAddress", "a4:c3:f0:12:34:56"},
  };
}

// Key and published value change under one lock, so no request sees one without the other. The
// address is kept, so `k` must outlive the phone. Hosts already known keep the device certificates
// made for the earlier key.
void FakeLockdown::useKey(const PhoneKey& k) {
  std::lock_guard lock(mu);
  key = &k;
  domains[""]["DevicePublicKey"] = k.publicPKCS1PEM;
}

void FakeLockdown::knowHost(const usbmux::PairRecord& record) {
  std::lock_guard lock(mu);
  hosts[record.HostID] = {record.RootCertificate, record.DeviceCertificate};
}

std::vector<plistx::Dictionary> FakeLockdown::requests() const {
  std::lock_guard lock(mu);
  return seen;
}

std::vector<std::string> FakeLockdown::requestNames() const {
  std::vector<std::string> names;
  // requests() locks and returns a copy. Locking here as well would deadlock, as the mutex isn't
  // recursive.
  for (const auto& r : requests()) names.push_back(stringAt(r, "Request"));
  return names;
}

std::vector<std::string> FakeLockdown::problems() const {
  std::lock_guard lock(mu);
  return faults;
}

std::vector<std::string> FakeLockdown::takeProblems() {
  std::lock_guard lock(mu);
  return std::exchange(faults, {});
}

int FakeLockdown::pairingsAccepted() const {
  std::lock_guard lock(mu);
  return accepted;
}

void FakeLockdown::problem(std::string what) {
  std::lock_guard lock(mu);
  faults.push_back(std::move(what));
}

void FakeLockdown::serve(Stream& stream) {
  std::unique_ptr<Stream> secured;
  Stream* current = &stream;
  for (;;) {
    auto req = plistx::ReadFramed(*current);
    if (!req) return;  // the client closed the connection
    {
      // Logged before the answer goes out, so a client that has its reply can count on the request
      // being listed. The lock ends with this block because problem and answer take it again.
      std::lock_guard lock(mu);
      seen.push_back(*req);
    }
    if (stringAt(*req, "Label") != "velkaro")
      problem(fmt::format("request without the program's label: {}", stringAt(*req, "Label")));

    std::string tlsHost;
    plistx::Dictionary reply = answer(*req, tlsHost);
    // The reply that announces TLS still travels over the old stream; the handshake starts after
    // it. An empty tlsHost means that the connection stays as it is.
    if (!plistx::WriteFramed(*current, plistx::Value(reply))) return;
    if (tlsHost.empty()) continue;

    Host host;
    const PhoneKey* phone = nullptr;
    {
      std::lock_guard lock(mu);
      // Copied out so that the handshake, which waits for the peer, runs without the lock. The
      // entry exists, since answer has just found it.
      host = hosts[tlsHost];
      phone = key;
    }
    auto ctx = TlsContext::server({host.device, phone->privatePEM},
                                  [host](ByteView der) { return checkIssuedBy(der, host.root); });
    if (!ctx) return problem("tls server: " + ctx.error().text());
    // The handshake takes ownership of a stream, but this one belongs to the caller, so it gets a
    // wrapper around it.
    auto tls = ctx->handshake(std::make_unique<StreamRef>(stream));
    if (!tls) return problem("session handshake: " + tls.error().text());
    // `secured` keeps the TLS stream alive while `current` points to it for the following
    // requests.
    secured = std::move(*tls);
    current = secured.get();
  }
}

plistx::Dictionary FakeLockdown::answer(const plistx::Dictionary& req, std::string& tlsHost) {
  const std::string name = stringAt(req, "Request");
  plistx::Dictionary reply{{"Request", name}};

  if (name == "QueryType") {
    reply["Type"] = "com.apple.mobile.lockdown";
    return reply;
  }
  if (name == "GetValue") {
    const std::string domain = stringAt(req, "Domain");
    const std::string k = stringAt(req, "Key");
    // Echoes a field when it was sent, even if empty. For the lookup, an absent Domain and an
    // empty one both mean the root domain.
    if (req.contains("Domain")) reply["Domain"] = domain;
    if (req.contains("Key")) reply["Key"] = k;
    std::lock_guard lock(mu);
    auto d = domains.find(domain);
    if (d == domains.end()) return refusal(reply, "MissingValue");
    // Without a key the whole domain is the value.
    if (k.empty()) {
      reply["Value"] = d->second;
      return reply;
    }
    auto v = d->second.find(k);
    if (v == d->second.end()) return refusal(reply, "MissingValue");
    reply["Value"] = v->second;
    return reply;
  }
  if (name == "Pair") return pair(req);
  if (name == "StartSession") {
    const std::string host = stringAt(req, "HostID");
    // Checked before the lock is taken because problem() needs it. The breach is noted, but the
    // host ID alone decides the answer.
    if (stringAt(req, "ProtocolVersion") != "2" || stringAt(req, "SystemBUID").empty())
      problem("StartSession without protocol version 2 or SystemBUID");
    std::lock_guard lock(mu);
    if (!hosts.contains(host)) return refusal(reply, "InvalidHostID");
    reply["SessionID"] = kSessionID;
    reply["EnableSessionSSL"] = sessionTLS;
    // Set only for an accepted host with sessionTLS on, so a refusal leaves the connection in
    // plain text.
    if (sessionTLS) tlsHost = host;
    return reply;
  }
  if (name == "StopSession") {
    if (stringAt(req, "SessionID") != kSessionID) problem("StopSession for another session");
    return reply;
  }
  if (name == "StartService") {
    const std::string service = stringAt(req, "Service");
    std::lock_guard lock(mu);
    auto s = services.find(service);
    if (s == services.end()) return refusal(reply, "InvalidService");
    // A scripted refusal goes before the escrow check: a service that is both prohibited and
    // escrow-locked answers with the scripted code, whatever bag was sent.
    if (!s->second.refusal.empty()) return refusal(reply, s->second.refusal.c_str());
    const Bytes* bag = bytesAt(req, "EscrowBag");
    if (s->second.escrowLocked && (!bag || *bag != escrowBag))
      return refusal(reply, "EscrowLocked");
    reply["Service"] = service;
    reply["Port"] = static_cast<std::int64_t>(s->second.port);
    reply["EnableServiceSSL"] = s->second.tls;
    return reply;
  }
  return refusal(reply, "InvalidRequest");
}

// Validates the whole record before it follows the script, so a malformed Pair is refused without
// using up a locked or pending attempt.
plistx::Dictionary FakeLockdown::pair(const plistx::Dictionary& req) {
  plistx::Dictionary reply{{"Request", "Pair"}};
  auto recordIt = req.find("PairRecord");
  const plistx::Dictionary* record =
      recordIt == req.end() ? nullptr : plistx::Dict(recordIt->second);
  const plistx::Value* extended = nullptr;
  if (auto o = req.find("PairingOptions"); o != req.end())
    extended = plistx::Path(o->second, {"ExtendedPairingErrors"});
  if (stringAt(req, "ProtocolVersion") != "2" || !extended || !plistx::Bool(*extended))
    problem("Pair without protocol version 2 or extended pairing errors");
  if (!record) {
    problem("Pair without a PairRecord");
    return refusal(reply, "InvalidPairRecord");
  }
  const Bytes* root = bytesAt(*record, "RootCertificate");
  const Bytes* host = bytesAt(*record, "HostCertificate");
  const Bytes* device = bytesAt(*record, "DeviceCertificate");
  const std::string hostID = stringAt(*record, "HostID");
  if (!root || !host || !device || hostID.empty() || stringAt(*record, "SystemBUID").empty()) {
    problem("Pair record lacks a certificate, HostID or SystemBUID");
    return refusal(reply, "InvalidPairRecord");
  }
  const PhoneKey* phone;
  {
    std::lock_guard lock(mu);
    phone = key;
  }
  // The host must have certified the key this phone holds now; after useKey, a certificate for the
  // earlier key is refused here.
  if (!certifiesKey(*device, phone->privatePEM)) {
    problem("device certificate is not for the phone's key");
    return refusal(reply, "InvalidPairRecord");
  }
  for (const Bytes* cert : {device, host}) {
    if (auto ok = issuedBy(*cert, *root); !ok) {
      problem("certificate not issued by the root: " + ok.error().text());
      return refusal(reply, "InvalidPairRecord");
    }
  }

  std::lock_guard lock(mu);
  // The script runs in a fixed order, one step per valid request. With lockedAttempts 2 and
  // pendingAttempts 1, the first two calls give PasswordProtected, the third
  // PairingDialogResponsePending, and the fourth is denied or accepted.
  if (lockedAttempts > 0) {
    --lockedAttempts;
    return refusal(reply, "PasswordProtected");
  }
  if (pendingAttempts > 0) {
    --pendingAttempts;
    return refusal(reply, "PairingDialogResponsePending");
  }
  if (deniesPairing) return refusal(reply, "UserDeniedPairing");
  // From here on StartSession accepts this host ID. The root is kept to check the client's
  // certificate and the device certificate is what the phone presents.
  hosts[hostID] = {*root, *device};
  ++accepted;
  if (!escrowBag.empty()) reply["EscrowBag"] = escrowBag;
  return reply;
}

}  // namespace velkaro::lockdown::testing
