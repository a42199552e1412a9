/*
 * Builds a phone's lockdown fixture from its folder and the optional behaviour entry. The order
 * counts: the default services are filled in first, the behaviour then extends and checks them,
 * and the property lists, the key and the domains are read last. The public key is derived from
 * the private one, so the two cannot disagree. The first problem found ends the load with an error
 * that names the file or entry at fault.
 */
#include "devsim/lockdown_fixture.h"

#include <fmt/format.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "devsim/ossl.h"
#include "devsim/services.h"
#include "plistx/plist.h"

namespace velkaro::devsim {
namespace {

using nlohmann::json;

Result<Bytes> readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return fail(fmt::format("{}: cannot open", p.string()));
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Result<plistx::Dictionary> readPlist(const std::filesystem::path& p) {
  VK_ASSIGN_OR_RETURN(Bytes data, readFile(p));
  auto d = plistx::Decode(data);
  if (!d) return failWrap(p.string(), d.error());
  return d;
}

// A null behaviour or an absent key gives an empty set, and repeated names collapse into one.
std::set<std::string> names(const json* behaviour, const char* key) {
  std::set<std::string> out;
  if (behaviour && behaviour->contains(key))
    for (const json& n : behaviour->at(key)) out.insert(n.get<std::string>());
  return out;
}

// Expects the default services to be in `f` already, because the check at the end compares against
// them. On failure `f` may be partly changed, so the caller must discard it.
Result<void> readBehaviour(LockdownFixture& f, const json* b) {
  if (!b) return {};
  if (!b->is_object()) return fail("\"lockdown\" is not an object");
  if (b->contains("pairing")) {
    auto script = PairingScript::parse(b->at("pairing").get<std::string>());
    if (!script) return failWrap("\"pairing\"", script.error());
    f.pairing = *script;
  }
  // Passing the current value as the fallback keeps the fixture's own default when the entry is
  // absent: a bag is given, and it is not locked.
  f.escrowBag = b->value("escrowBag", f.escrowBag);
  f.escrowLocked = b->value("escrowLocked", f.escrowLocked);
  // Must come before the check below, so that the TLS and prohibited lists may name an extra
  // service.
  for (const std::string& s : names(b, "extraServices")) f.services.insert(s);
  f.tlsServices = names(b, "tlsServices");
  f.prohibitedServices = names(b, "prohibitedServices");
  for (const auto* set : {&f.tlsServices, &f.prohibitedServices})
    for (const std::string& s : *set)
      if (!f.services.contains(s))
        return fail(
            fmt::format("service {:?} is not one the phone offers (add it to "
                        "\"extraServices\")",
                        s));
  return {};
}

}  // namespace

// A key present in both dictionaries is answered from root. The pointer leads into the fixture and
// lasts as long as the entry does.
const plistx::Value* LockdownFixture::rootValue(const std::string& key) const {
  if (const plistx::Value* v = plistx::find(root, key)) return v;
  return plistx::find(rootByKey, key);
}

Result<LockdownFixture> loadLockdownFixture(const std::filesystem::path& folder,
                                            const json* behaviour) {
  LockdownFixture f;
  for (const ServiceEntry& s : serviceTable())
    if (s.offeredByDefault) f.services.insert(s.name);
  VK_TRY(readBehaviour(f, behaviour));

  const std::filesystem::path dir = folder / "lockdown";
  VK_ASSIGN_OR_RETURN(f.root, readPlist(dir / "root.plist"));
  // This file is optional and leaves rootByKey empty when absent, whereas root.plist must exist.
  if (std::filesystem::exists(dir / "root-by-key.plist")) {
    VK_ASSIGN_OR_RETURN(f.rootByKey, readPlist(dir / "root-by-key.plist"));
  }
  VK_ASSIGN_OR_RETURN(f.keyPEM, readFile(dir / "device-key.pem"));
  auto key = ossl::privateKeyFromPEM(f.keyPEM);
  if (!key) return failWrap((dir / "device-key.pem").string(), key.error());
  // The public half is exported as PKCS #1, a format for RSA keys only, so other key types are
  // refused here.
  if (EVP_PKEY_get_base_id(key->get()) != EVP_PKEY_RSA)
    return fail(fmt::format("{}: not an RSA key", (dir / "device-key.pem").string()));
  VK_ASSIGN_OR_RETURN(f.publicKeyPEM, ossl::publicKeyPKCS1PEM(key->get()));
  // A value in either property list could differ from the key the phone really uses in pairing, so
  // its presence is an error rather than being overwritten.
  if (f.root.contains("DevicePublicKey") || f.rootByKey.contains("DevicePublicKey"))
    return fail(
        fmt::format("{}: DevicePublicKey comes from device-key.pem; leave it out", dir.string()));
  f.root["DevicePublicKey"] = f.publicKeyPEM;

  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    // root.plist and root-by-key.plist lack the "com." prefix and are skipped. The stem drops only
    // the last extension: com.apple.mobile.battery.plist becomes the domain
    // com.apple.mobile.battery.
    if (!name.starts_with("com.") || entry.path().extension() != ".plist") continue;
    VK_ASSIGN_OR_RETURN(f.domains[entry.path().stem().string()], readPlist(entry.path()));
  }
  // A folder that cannot be opened gives an empty iteration, so without this check it would pass
  // for a phone with no domains.
  if (ec) return fail(fmt::format("{}: {}", dir.string(), ec.message()));
  return f;
}

}  // namespace velkaro::devsim
