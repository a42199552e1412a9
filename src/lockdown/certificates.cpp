/*
 * Turns a device's public key into one pairing identity: makeCertificates reads the key, generates
 * root and host keys, and has issueCertificate sign a certificate for each of the three. The root
 * certificate has to come first, because the host and device certificates copy its subject key
 * identifier. parseDevicePublicKey tries three encodings in turn, and each reader's numbers must
 * be positive before its key is accepted. Failed attempts leave entries in OpenSSL's error queue,
 * so they are cleared before the next step; otherwise ossl::lastError would report an old cause.
 */
#include "lockdown/certificates.h"

#include <openssl/asn1.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/param_build.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/sha.h>
#include <openssl/x509v3.h>

#include <climits>
#include <ctime>
#include <optional>

#include "base/local_time.h"

namespace velkaro::lockdown {
namespace {

using BigNum = std::unique_ptr<BIGNUM, ossl::Deleter<BIGNUM, BN_free>>;

// The DER bytes of the first PEM block, whatever its label.
Result<Bytes> firstPEMBlock(ByteView pem) {
  // BIO_new_mem_buf takes an int and treats a negative length as a request to measure with strlen,
  // so the size is bounded before the cast.
  if (pem.size() > INT_MAX) return fail("DevicePublicKey is not PEM");
  ossl::BioPtr bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  char* name = nullptr;
  char* header = nullptr;
  unsigned char* data = nullptr;
  long len = 0;
  int ok = bio ? PEM_read_bio(bio.get(), &name, &header, &data, &len) : 0;
  ERR_clear_error();
  // The bytes are copied out before the buffers are freed. The pointers start as null, which
  // OPENSSL_free ignores, so the same clean-up serves a failed read.
  Bytes der;
  if (ok == 1) der.assign(data, data + len);
  OPENSSL_free(name);
  OPENSSL_free(header);
  OPENSSL_free(data);
  if (ok != 1) return fail("DevicePublicKey is not PEM");
  return der;
}

Result<ossl::KeyPtr> rsaFromNumbers(const BIGNUM* n, const BIGNUM* e) {
  std::unique_ptr<OSSL_PARAM_BLD, ossl::Deleter<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free>> build(
      OSSL_PARAM_BLD_new());
  // The builder keeps references to `n` and `e` until OSSL_PARAM_BLD_to_param copies them, so the
  // caller's numbers must live at least that long.
  if (!build || OSSL_PARAM_BLD_push_BN(build.get(), OSSL_PKEY_PARAM_RSA_N, n) != 1 ||
      OSSL_PARAM_BLD_push_BN(build.get(), OSSL_PKEY_PARAM_RSA_E, e) != 1)
    return fail(ossl::lastError("rsa parameters"));
  std::unique_ptr<OSSL_PARAM, ossl::Deleter<OSSL_PARAM, OSSL_PARAM_free>> params(
      OSSL_PARAM_BLD_to_param(build.get()));
  std::unique_ptr<EVP_PKEY_CTX, ossl::Deleter<EVP_PKEY_CTX, EVP_PKEY_CTX_free>> ctx(
      EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
  EVP_PKEY* key = nullptr;
  if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1 ||
      EVP_PKEY_fromdata(ctx.get(), &key, EVP_PKEY_PUBLIC_KEY, params.get()) != 1)
    return fail(ossl::lastError("rsa key"));
  return ossl::KeyPtr(key);
}

// A SEQUENCE of exactly two INTEGERs taken as modulus and exponent, for encodings the strict
// PKCS #1 reader refuses. Only the exponent's low 64 bits count, keeping its sign; a modulus or
// exponent that is not positive is no key.
std::optional<ossl::KeyPtr> bareModulusExponent(ByteView der) {
  // The cast below relies on the caller having bounded the size to LONG_MAX, as
  // parseDevicePublicKey does.
  const unsigned char* p = der.data();
  ASN1_SEQUENCE_ANY* seq = d2i_ASN1_SEQUENCE_ANY(nullptr, &p, static_cast<long>(der.size()));
  if (!seq) return std::nullopt;
  std::optional<ossl::KeyPtr> key;
  if (sk_ASN1_TYPE_num(seq) == 2) {
    ASN1_TYPE* modulus = sk_ASN1_TYPE_value(seq, 0);
    ASN1_TYPE* exponent = sk_ASN1_TYPE_value(seq, 1);
    if (ASN1_TYPE_get(modulus) == V_ASN1_INTEGER && ASN1_TYPE_get(exponent) == V_ASN1_INTEGER) {
      BigNum n(ASN1_INTEGER_to_BN(modulus->value.integer, nullptr));
      BigNum e(ASN1_INTEGER_to_BN(exponent->value.integer, nullptr));
      if (n && e) {
        // The sign is set aside while the magnitude is cut, then restored, so a negative exponent
        // is still refused. An exponent of 2^64 + 65537 becomes 65537, while 2^64 becomes 0 and
        // fails the test below.
        bool negative = BN_is_negative(e.get());
        BN_set_negative(e.get(), 0);
        if (BN_num_bits(e.get()) > 64) BN_mask_bits(e.get(), 64);
        BN_set_negative(e.get(), negative);
        if (!BN_is_negative(n.get()) && !BN_is_zero(n.get()) && !BN_is_negative(e.get()) &&
            !BN_is_zero(e.get())) {
          if (auto k = rsaFromNumbers(n.get(), e.get())) key = std::move(*k);
        }
      }
    }
  }
  // Frees the sequence with both its integers; `n` and `e` are separate copies, and the key no
  // longer needs either.
  sk_ASN1_TYPE_pop_free(seq, ASN1_TYPE_free);
  ERR_clear_error();
  return key;
}

// OpenSSL's readers accept a zero modulus or exponent; no usable key has one.
bool positiveNumbers(EVP_PKEY* key) {
  BIGNUM* n = nullptr;
  BIGNUM* e = nullptr;
  // The getters allocate the numbers, and the short-circuit keeps the sign tests from touching a
  // null one. A key whose numbers cannot be read counts as not positive.
  bool ok = EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_N, &n) == 1 &&
            EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_E, &e) == 1 && !BN_is_negative(n) &&
            !BN_is_zero(n) && !BN_is_negative(e) && !BN_is_zero(e);
  BN_free(n);
  BN_free(e);
  ERR_clear_error();
  return ok;
}

Result<Bytes> sha1(ByteView data) {
  Bytes digest(SHA_DIGEST_LENGTH);
  unsigned int len = 0;
  if (EVP_Digest(data.data(), data.size(), digest.data(), &len, EVP_sha1(), nullptr) != 1)
    return fail(ossl::lastError("sha1"));
  return digest;
}

// The SHA-1 of the key's DER PKCS #1 encoding.
Result<Bytes> subjectKeyID(EVP_PKEY* key) {
  unsigned char* der = nullptr;
  // With `der` null, i2d_PublicKey allocates the buffer itself, so it is released here once
  // hashed, whether or not the hash succeeded.
  int n = i2d_PublicKey(key, &der);
  if (n <= 0) return fail(ossl::lastError("encode public key"));
  auto digest = sha1(ByteView(der, static_cast<std::size_t>(n)));
  OPENSSL_free(der);
  return digest;
}

template <typename T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, ossl::Deleter<T, Free>>;

// Encodes `value` into the certificate; the caller still owns it afterwards. X509V3_ADD_DEFAULT
// makes adding an extension that is already present an error, so each nid can be added once per
// certificate.
Result<void> addExtension(X509* cert, int nid, void* value, bool critical) {
  if (X509_add1_ext_i2d(cert, nid, value, critical ? 1 : 0, X509V3_ADD_DEFAULT) != 1)
    return fail(ossl::lastError("add extension"));
  return {};
}

}  // namespace

// Tries strict PKCS #1, then the bare sequence, then SubjectPublicKeyInfo. The first two fail
// silently, so for input that fits none of them the error describes the SubjectPublicKeyInfo
// attempt.
Result<ossl::KeyPtr> parseDevicePublicKey(ByteView pem) {
  VK_ASSIGN_OR_RETURN(Bytes der, firstPEMBlock(pem));
  if (der.size() > LONG_MAX) return fail("DevicePublicKey is not PEM");
  const long len = static_cast<long>(der.size());

  // PKCS #1 names no algorithm, so the reader has to be told that the key is RSA.
  const unsigned char* p = der.data();
  if (ossl::KeyPtr key(d2i_PublicKey(EVP_PKEY_RSA, nullptr, &p, len));
      key && positiveNumbers(key.get()))
    return key;
  ERR_clear_error();
  if (auto key = bareModulusExponent(der)) return std::move(*key);

  // d2i_PublicKey moves `p` past what it read, and a key it read may still have been turned down
  // by positiveNumbers, so reading starts again from the first byte.
  p = der.data();
  ossl::KeyPtr key(d2i_PUBKEY(nullptr, &p, len));
  if (!key)
    return fail(
        ::velkaro::Error::wrap("parse DevicePublicKey", ossl::lastError("SubjectPublicKeyInfo")));
  // Unlike the two earlier forms, a SubjectPublicKeyInfo names its own algorithm and may well
  // hold, say, an elliptic curve key.
  if (EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA) return fail("DevicePublicKey is not RSA");
  if (!positiveNumbers(key.get()))
    return fail("parse DevicePublicKey: modulus or exponent is not positive");
  return key;
}

Result<ossl::KeyPtr> newRSAKey(int bits) {
  ossl::KeyPtr key(EVP_RSA_gen(static_cast<unsigned int>(bits)));
  if (!key) return fail(ossl::lastError("generate RSA key"));
  return key;
}

// The hour's head start keeps a new certificate valid for a device whose clock runs slightly
// behind. The end is counted in calendar years, not seconds: for 12:00 UTC on 10 May 2024 the
// range is 11:00 that day to 11:00 on 10 May 2034.
Validity pairingValidity(std::time_t now) {
  Validity v;
  v.notBefore = now - 3600;
  std::tm t = utcCalendar(v.notBefore).value_or(std::tm{});
  t.tm_year += 10;
  v.notAfter = fromUtcCalendar(t);
  return v;
}

// A null `issuerCert` is what selects the CA form. The function does not check that `issuerKey`
// belongs to `issuerCert`, so the caller must pass a matching pair, and for a root the same key
// twice.
Result<ossl::X509Ptr> issueCertificate(EVP_PKEY* subjectKey, EVP_PKEY* issuerKey, X509* issuerCert,
                                       const Validity& validity) {
  ossl::X509Ptr cert(X509_new());
  Owned<X509_NAME, X509_NAME_free> empty(X509_NAME_new());
  // Version 3 is required for the extensions added below. The name setters copy, so one empty name
  // serves as both subject and issuer.
  if (!cert || !empty || X509_set_version(cert.get(), X509_VERSION_3) != 1 ||
      ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 0) != 1 ||
      X509_set_subject_name(cert.get(), empty.get()) != 1 ||
      X509_set_issuer_name(cert.get(), empty.get()) != 1 ||
      !ASN1_TIME_set(X509_getm_notBefore(cert.get()), validity.notBefore) ||
      !ASN1_TIME_set(X509_getm_notAfter(cert.get()), validity.notAfter) ||
      X509_set_pubkey(cert.get(), subjectKey) != 1)
    return fail(ossl::lastError("build certificate"));

  const bool isCA = issuerCert == nullptr;
  Owned<BASIC_CONSTRAINTS, BASIC_CONSTRAINTS_free> constraints(BASIC_CONSTRAINTS_new());
  if (!constraints) return fail(ossl::lastError("basic constraints"));
  // 0xFF is DER's encoding of TRUE. No path length is set, so the CA carries no limit on it.
  constraints->ca = isCA ? 0xFF : 0;
  VK_TRY(addExtension(cert.get(), NID_basic_constraints, constraints.get(), true));

  VK_ASSIGN_OR_RETURN(Bytes keyID, subjectKeyID(subjectKey));
  Owned<ASN1_OCTET_STRING, ASN1_OCTET_STRING_free> ski(ASN1_OCTET_STRING_new());
  if (!ski || ASN1_OCTET_STRING_set(ski.get(), keyID.data(), static_cast<int>(keyID.size())) != 1)
    return fail(ossl::lastError("subject key identifier"));
  VK_TRY(addExtension(cert.get(), NID_subject_key_identifier, ski.get(), false));

  if (!isCA) {
    Owned<ASN1_BIT_STRING, ASN1_BIT_STRING_free> usage(ASN1_BIT_STRING_new());
    // Bit 0 of an ASN.1 BIT STRING is the highest bit of its first byte, so bits 0 and 2 give 0x80
    // | 0x20 = 0xA0.
    if (!usage || ASN1_BIT_STRING_set_bit(usage.get(), 0, 1) != 1 ||  // digitalSignature
        ASN1_BIT_STRING_set_bit(usage.get(), 2, 1) != 1)              // keyEncipherment
      return fail(ossl::lastError("key usage"));
    VK_TRY(addExtension(cert.get(), NID_key_usage, usage.get(), true));

    // Without this, OpenSSL's chain check takes a leaf with empty names for self-signed.
    auto* issuerID = static_cast<ASN1_OCTET_STRING*>(
        X509_get_ext_d2i(issuerCert, NID_subject_key_identifier, nullptr, nullptr));
    // An issuer without a subject key identifier is tolerated: the leaf is then issued without an
    // authority key identifier.
    if (issuerID) {
      Owned<AUTHORITY_KEYID, AUTHORITY_KEYID_free> authority(AUTHORITY_KEYID_new());
      // Until it is handed to `authority`, `issuerID` is a raw pointer and has to be freed by hand
      // on this path.
      if (!authority) {
        ASN1_OCTET_STRING_free(issuerID);
        return fail(ossl::lastError("authority key identifier"));
      }
      authority->keyid = issuerID;  // owned by `authority` from here on
      VK_TRY(addExtension(cert.get(), NID_authority_key_identifier, authority.get(), false));
    }
    ERR_clear_error();
  }

  // Signing comes last because the signature covers the names, validity, key and extensions set
  // above; a later change would invalidate it. X509_sign returns the signature's length, hence the
  // test for <= 0.
  if (X509_sign(cert.get(), issuerKey, EVP_sha256()) <= 0) return fail(ossl::lastError("sign"));
  return cert;
}

Result<pairCerts> makeCertificates(ByteView devicePublicKeyPEM) {
  // Parsed before the slow key generation, so a malformed device key fails at once.
  VK_ASSIGN_OR_RETURN(ossl::KeyPtr deviceKey, parseDevicePublicKey(devicePublicKeyPEM));
  VK_ASSIGN_OR_RETURN(ossl::KeyPtr rootKey, newRSAKey());
  VK_ASSIGN_OR_RETURN(ossl::KeyPtr hostKey, newRSAKey());
  // Taken once, so that the three certificates share exactly the same validity.
  const Validity validity = pairingValidity(std::time(nullptr));

  pairCerts out;
  auto root = issueCertificate(rootKey.get(), rootKey.get(), nullptr, validity);
  // Folds a failure to issue and a failure to encode into one result. Past the check below `root`
  // is known to hold a certificate, which the two leaves rely on.
  auto rootPEM = root ? ossl::certificateToPEM(root->get()) : fail(root.error());
  if (!rootPEM) return failWrap("root cert", rootPEM.error());
  out.root = std::move(*rootPEM);

  auto host = issueCertificate(hostKey.get(), rootKey.get(), root->get(), validity);
  auto hostPEM = host ? ossl::certificateToPEM(host->get()) : fail(host.error());
  if (!hostPEM) return failWrap("host cert", hostPEM.error());
  out.host = std::move(*hostPEM);

  // Only the device's public key is at hand, which is enough: the signature is made with the root
  // key.
  auto device = issueCertificate(deviceKey.get(), rootKey.get(), root->get(), validity);
  auto devicePEM = device ? ossl::certificateToPEM(device->get()) : fail(device.error());
  if (!devicePEM) return failWrap("device cert", devicePEM.error());
  out.device = std::move(*devicePEM);

  VK_ASSIGN_OR_RETURN(out.rootKey, ossl::privateKeyToPEM(rootKey.get()));
  VK_ASSIGN_OR_RETURN(out.hostKey, ossl::privateKeyToPEM(hostKey.get()));
  return out;
}

}  // namespace velkaro::lockdown
