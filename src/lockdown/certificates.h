// The host's side of a pairing: an RSA root and host key, and three certificates (root, host,
// and one issued for the device's own public key), all as PEM texts.
#pragma once

#include <ctime>

#include "base/bytes.h"
#include "base/error.h"
#include "lockdown/openssl_util.h"

namespace velkaro::lockdown {

// The five PEM texts of one pairing identity.
struct pairCerts {
  Bytes root;     // "CERTIFICATE"
  Bytes rootKey;  // "RSA PRIVATE KEY" (PKCS #1)
  Bytes host;     // "CERTIFICATE"
  Bytes hostKey;  // "RSA PRIVATE KEY" (PKCS #1)
  Bytes device;   // "CERTIFICATE", for the device's public key
};

inline constexpr int kPairingKeyBits = 2048;

// Makes two fresh RSA keys (slow: call once per pairing, not per attempt) and the three
// certificates for the device's public key, given as the device sends it (PEM).
Result<pairCerts> makeCertificates(ByteView devicePublicKeyPEM);

// The pieces makeCertificates is built from; tests use them to make odd certificates.

// The device's RSA public key from the first PEM block of its text, as PKCS #1, a bare sequence
// of modulus and exponent, or a SubjectPublicKeyInfo.
Result<ossl::KeyPtr> parseDevicePublicKey(ByteView pem);

Result<ossl::KeyPtr> newRSAKey(int bits = kPairingKeyBits);

struct Validity {
  std::time_t notBefore = 0;
  std::time_t notAfter = 0;
};
// From an hour ago to ten calendar years after that.
Validity pairingValidity(std::time_t now);

// A certificate for `subjectKey` with empty names, serial 0 and SHA-256 with RSA, signed by
// `issuerKey`. With an issuer certificate it is a leaf (CA false, key usage digital signature and
// key encipherment, authority key identifier = the issuer's subject key identifier); without
// one it is a self-signed CA.
Result<ossl::X509Ptr> issueCertificate(EVP_PKEY* subjectKey, EVP_PKEY* issuerKey, X509* issuerCert,
                                       const Validity& validity);

}  // namespace velkaro::lockdown
