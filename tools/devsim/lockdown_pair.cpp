// The phone's side of pairing: the request checked, the certificates checked, then the answer
// the pairing script gives for this attempt.
#include <fmt/format.h>

#include <ctime>

#include "devsim/host_certificates.h"
#include "devsim/lockdown_service.h"
#include "devsim/ossl.h"
#include "devsim/random_id.h"
#include "devsim/request_fields.h"

namespace velkaro::devsim {
namespace {

// Must stay above zero, because an empty bag in Host stands for a pairing that gave none.
constexpr std::size_t kEscrowBagSize = 48;

// An upper-case version 4 UUID, which is how a host names itself.
bool isHostID(std::string_view id) {
  // 32 hexadecimal digits and 4 dashes make 36 characters; the fixed length also makes the
  // indexing at the end valid.
  if (id.size() != 36) return false;
  for (std::size_t i = 0; i < id.size(); ++i) {
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    char c = id[i];
    // Refuses both a missing dash at one of the four positions and a stray dash anywhere else.
    if (dash != (c == '-')) return false;
    if (!dash && !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  }
  // Character 14 opens the third group and holds the version; character 19 opens the fourth and
  // holds the variant, which is 8, 9, A or B. So "-4C1D-A0F2-" passes in the middle and
  // "-1C1D-A0F2-" does not.
  return id[14] == '4' && std::string_view("89AB").find(id[19]) != std::string_view::npos;
}

// What is wrong with a Pair request apart from its certificates; empty when nothing is.
std::string requestProblem(const plistx::Dictionary& req) {
  // A missing field compares unequal to "2", so it is refused like a wrong version. Checks run in
  // order and only the first problem is reported.
  if (stringField(req, "ProtocolVersion") != "2") return "ProtocolVersion is not \"2\"";
  const plistx::Dictionary* options = dictField(req, "PairingOptions");
  const plistx::Value* extended =
      options ? plistx::find(*options, "ExtendedPairingErrors") : nullptr;
  if (!extended || extended->get<bool>() == nullptr || !*extended->get<bool>())
    return "PairingOptions without ExtendedPairingErrors = true";
  const plistx::Dictionary* record = dictField(req, "PairRecord");
  if (!record) return "no PairRecord dictionary";
  for (const char* field : {"DeviceCertificate", "HostCertificate", "RootCertificate"})
    if (!bytesField(*record, field)) return fmt::format("PairRecord without {} data", field);
  auto hostID = stringField(*record, "HostID");
  if (!hostID || !isHostID(*hostID))
    return fmt::format("PairRecord HostID {:?} is not an upper-case version 4 UUID",
                       hostID.value_or("(missing)"));
  if (auto buid = stringField(*record, "SystemBUID"); !buid || buid->empty())
    return "PairRecord without a SystemBUID";
  return {};
}

}  // namespace

// Malformed requests and bad certificates are turned away before the script is consulted, so they
// neither use up one of its steps nor appear in the list of attempts. Only a valid request meets
// the scripted answer, and only a trusted one stores the host.
plistx::Dictionary LockdownService::pair(const plistx::Dictionary& req) {
  plistx::Dictionary reply{{"Request", "Pair"}};
  if (std::string problem = requestProblem(req); !problem.empty()) {
    protocolError("Pair: " + problem);
    reply["Error"] = "InvalidPairRecord";
    return reply;
  }
  // requestProblem has established that the record, its three certificates, HostID and SystemBUID
  // are present, which is what permits the unchecked dereferences from here on. A field newly read
  // this way needs a check there too.
  const plistx::Dictionary& record = *dictField(req, "PairRecord");
  PairCertificates certs{*bytesField(record, "RootCertificate"),
                         *bytesField(record, "HostCertificate"),
                         *bytesField(record, "DeviceCertificate")};
  // Done before taking the lock, as it touches only the request and the constant fixture. A phone
  // key that fails to parse gives the host the same InvalidPairRecord as a bad certificate.
  auto key = ossl::privateKeyFromPEM(fixture.keyPEM);
  Result<void> checked =
      key ? checkPairCertificates(certs, key->get(), std::time(nullptr)) : fail(key.error());
  if (!checked) {
    protocolError("Pair: " + checked.error().text());
    reply["Error"] = "InvalidPairRecord";
    return reply;
  }

  const std::string hostID = *stringField(record, "HostID");
  // Held to the end, so that recording the attempt, advancing the script and storing the host
  // happen as one step when several hosts pair at once.
  std::lock_guard lock(mu);
  attempts.push_back(hostID);
  // Each call moves the script on by one answer. The three refusals return without touching
  // `hosts`, so an earlier pairing under the same HostID stays valid.
  switch (script.next()) {
    case PairingAnswer::Locked:
      reply["Error"] = "PasswordProtected";
      return reply;
    case PairingAnswer::Pending:
      reply["Error"] = "PairingDialogResponsePending";
      return reply;
    case PairingAnswer::Denied:
      reply["Error"] = "UserDeniedPairing";
      return reply;
    case PairingAnswer::Trusted:
      break;
  }
  // The root and device certificates are kept for later sessions; the host certificate is not,
  // since a session's client certificate is judged by the root that signed it.
  Host host{*stringField(record, "SystemBUID"), std::move(certs.root), std::move(certs.device),
            fixture.escrowBag ? randomBytes(kEscrowBagSize) : Bytes{}};
  // The bag has to be copied into the reply before `host` is moved from on the next line.
  if (!host.escrowBag.empty()) reply["EscrowBag"] = host.escrowBag;
  // Pairing again under the same HostID replaces the earlier certificates and bag.
  hosts[hostID] = std::move(host);
  return reply;
}

}  // namespace velkaro::devsim
