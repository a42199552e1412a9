// What the simulated phone makes sure of in the certificates a host pairs with, and in the client
// certificate of a session, so that a host that gets them wrong fails here rather than on a real
// phone. Also the certificate a phone with a wrong identity presents (a test fault).
#pragma once

#include <openssl/evp.h>

#include <ctime>

#include "base/bytes.h"
#include "base/error.h"

namespace velkaro::devsim {

// The three PEM certificates of a Pair request.
struct PairCertificates {
  Bytes root;
  Bytes host;
  Bytes device;
};

// Each certificate: version 3, serial 0, SHA-256 with RSA, empty subject and issuer, basic
// constraints, a subject key identifier that is the SHA-1 of its own PKCS #1 public key, and a
// validity of ten calendar years that includes `now`, the same for all three. The root signs
// itself and is a CA without key usage; host and device certificates are signed by the root, are
// no CA, have key usage digital signature and key encipherment, and an authority key identifier,
// when they have one, naming the root. The device certificate carries `phoneKey`.
Result<void> checkPairCertificates(const PairCertificates& certs, EVP_PKEY* phoneKey,
                                   std::time_t now);

// A session's client certificate (DER) must be signed by the paired host's root (PEM) and be
// valid at `now`.
Result<void> checkIssuedByRoot(ByteView clientDER, ByteView rootPEM, std::time_t now);

// A certificate (PEM) for `key`, signed by that key itself: a certificate no pair record's root
// issued, as a phone that is not the one that was paired would present.
Result<Bytes> selfSignedCertificate(EVP_PKEY* key);

}  // namespace velkaro::devsim
