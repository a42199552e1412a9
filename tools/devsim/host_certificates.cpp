#include "devsim/host_certificates.h"

#include <fmt/format.h>
#include <openssl/err.h>
#include <openssl/sha.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <span>

#include "devsim/ossl.h"

namespace velkaro::devsim {
namespace {

using ossl::X509Ptr;

constexpr std::uint32_t kLeafUsage = KU_DIGITAL_SIGNATURE | KU_KEY_ENCIPHERMENT;

Bytes octets(const ASN1_OCTET_STRING* s) {
  return s ? Bytes(s->data, s->data + s->length) : Bytes{};
}

Bytes subjectKeyID(X509* cert) {
  // X509_get0_subject_key_id is null on certificates whose extensions were never cached, so the
  // extension is decoded directly.
  auto* id = static_cast<ASN1_OCTET_STRING*>(
      X509_get_ext_d2i(cert, NID_subject_key_identifier, nullptr, nullptr));
  Bytes out = octets(id);
  ASN1_OCTET_STRING_free(id);
  return out;
}

// The SHA-1 of the certificate's public key in its PKCS #1 form, which is exactly the content
// of the SubjectPublicKeyInfo's bit string for an RSA key.
Bytes publicKeyDigest(X509* cert) {
  const ASN1_BIT_STRING* bits = X509_get0_pubkey_bitstr(cert);
  Bytes out(SHA_DIGEST_LENGTH);
  if (bits) SHA1(bits->data, static_cast<std::size_t>(bits->length), out.data());
  return out;
}

Result<void> checkCommon(X509* cert) {
  if (X509_get_version(cert) != X509_VERSION_3) return fail("not an X.509 version 3 certificate");
  if (ASN1_INTEGER_get(X509_get0_serialNumber(cert)) != 0) return fail("serial number is not 0");
  if (X509_get_signature_nid(cert) != NID_sha256WithRSAEncryption)
    return fail("not signed with SHA-256 and RSA");
  if (X509_NAME_entry_count(X509_get_subject_name(cert)) != 0 ||
      X509_NAME_entry_count(X509_get_issuer_name(cert)) != 0)
    return fail("subject or issuer name is not empty");
  Bytes id = subjectKeyID(cert);
  if (id.empty()) return fail("no subject key identifier");
  if (id != publicKeyDigest(cert))
    return fail("subject key identifier is not the SHA-1 of its PKCS #1 public key");
  return {};
}

// Whether the certificate says it is a CA; an error when it carries no basic constraints.
Result<bool> isCA(X509* cert) {
  auto* bc = static_cast<BASIC_CONSTRAINTS*>(
      X509_get_ext_d2i(cert, NID_basic_constraints, nullptr, nullptr));
  if (!bc) return fail("no basic constraints");
  bool ca = bc->ca != 0;
  BASIC_CONSTRAINTS_free(bc);
  return ca;
}

Result<void> checkSignedBy(X509* cert, X509* root) {
  if (X509_verify(cert, X509_get0_pubkey(root)) != 1) {
    ERR_clear_error();
    return fail("not signed by the root key");
  }
  return {};
}

Result<void> checkRoot(X509* root) {
  VK_TRY(checkCommon(root));
  VK_TRY(checkSignedBy(root, root));
  VK_ASSIGN_OR_RETURN(bool ca, isCA(root));
  if (!ca) return fail("not a CA");
  if (X509_get_extension_flags(root) & EXFLAG_KUSAGE) return fail("has a key usage");
  return {};
}

Result<void> checkLeaf(X509* leaf, X509* root) {
  VK_TRY(checkCommon(leaf));
  VK_TRY(checkSignedBy(leaf, root));
  VK_ASSIGN_OR_RETURN(bool ca, isCA(leaf));
  if (ca) return fail("is a CA");
  if (X509_get_key_usage(leaf) != kLeafUsage)
    return fail("key usage is not digital signature and key encipherment");
  if (const ASN1_OCTET_STRING* aki = X509_get0_authority_key_id(leaf);
      aki && octets(aki) != subjectKeyID(root))
    return fail("authority key identifier does not name the root");
  return {};
}

Result<void> checkValidity(X509* cert, std::time_t now) {
  if (X509_cmp_time(X509_get0_notBefore(cert), &now) > 0) return fail("not valid yet");
  if (X509_cmp_time(X509_get0_notAfter(cert), &now) < 0) return fail("expired");
  return {};
}

Result<void> checkTenYears(X509* cert) {
  int days = 0, seconds = 0;
  if (ASN1_TIME_diff(&days, &seconds, X509_get0_notBefore(cert), X509_get0_notAfter(cert)) != 1)
    return fail("unreadable validity");
  // Ten calendar years hold two or three leap days.
  if (seconds != 0 || days < 3652 || days > 3653) return fail("validity is not ten years");
  return {};
}

Result<X509Ptr> named(ByteView pem, std::string_view which) {
  auto cert = ossl::certificateFromPEM(pem);
  if (!cert) return failWrap(fmt::format("{} certificate", which), cert.error());
  return cert;
}

}  // namespace

Result<void> checkPairCertificates(const PairCertificates& certs, EVP_PKEY* phoneKey,
                                   std::time_t now) {
  VK_ASSIGN_OR_RETURN(X509Ptr root, named(certs.root, "root"));
  VK_ASSIGN_OR_RETURN(X509Ptr host, named(certs.host, "host"));
  VK_ASSIGN_OR_RETURN(X509Ptr device, named(certs.device, "device"));
  VK_TRY_WRAP("root certificate", checkRoot(root.get()));
  VK_TRY_WRAP("host certificate", checkLeaf(host.get(), root.get()));
  VK_TRY_WRAP("device certificate", checkLeaf(device.get(), root.get()));
  if (EVP_PKEY_eq(X509_get0_pubkey(device.get()), phoneKey) != 1)
    return fail("device certificate: not for this phone's public key");
  for (X509* c : {host.get(), device.get()})
    if (ASN1_TIME_compare(X509_get0_notBefore(c), X509_get0_notBefore(root.get())) != 0 ||
        ASN1_TIME_compare(X509_get0_notAfter(c), X509_get0_notAfter(root.get())) != 0)
      return fail("the three certificates do not share one validity");
  VK_TRY_WRAP("root certificate", checkTenYears(root.get()));
  VK_TRY_WRAP("root certificate", checkValidity(root.get(), now));
  return {};
}

Result<void> checkIssuedByRoot(ByteView clientDER, ByteView rootPEM, std::time_t now) {
  VK_ASSIGN_OR_RETURN(X509Ptr root, named(rootPEM, "root"));
  VK_ASSIGN_OR_RETURN(X509Ptr client, ossl::certificateFromDER(clientDER));
  VK_TRY_WRAP("client certificate", checkSignedBy(client.get(), root.get()));
  VK_TRY_WRAP("client certificate", checkValidity(client.get(), now));
  return {};
}

Result<Bytes> selfSignedCertificate(EVP_PKEY* key) {
  X509Ptr cert(X509_new());
  if (!cert) return fail(ossl::lastError("certificate"));
  X509_set_version(cert.get(), X509_VERSION_3);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 0);
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600L * 24 * 365);
  if (X509_set_pubkey(cert.get(), key) != 1 || X509_sign(cert.get(), key, EVP_sha256()) <= 0)
    return fail(ossl::lastError("sign certificate"));
  return ossl::certificateToPEM(cert.get());
}

}  // namespace velkaro::devsim
