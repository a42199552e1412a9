// Keys and pairings shared by the lockdown and device tests. RSA keys are slow to make, so each
// is made once per test program and reused.
#pragma once

#include "base/bytes.h"
#include "lockdown/certificates.h"
#include "lockdown/tls_stream.h"
#include "usbmux/pair_record.h"

namespace velkaro::lockdown::testing {

// A phone's own key pair, with the public key in the two forms a phone may send.
struct PhoneKey {
  Bytes privatePEM;
  Bytes publicPKCS1PEM;  // "RSA PUBLIC KEY", what phones send as DevicePublicKey
  Bytes publicSPKIPEM;   // "PUBLIC KEY"
};

const PhoneKey& phoneKey();
const PhoneKey& otherPhoneKey();

// A complete pairing for phoneKey() and the record the host would keep.
struct TestPairing {
  pairCerts certs;
  usbmux::PairRecord record;
};

// Two pairings of the same phone key with different roots.
const TestPairing& pairing();
const TestPairing& strangerPairing();

usbmux::PairRecord recordFor(const pairCerts& certs, std::string hostID);

// What the phone presents in TLS: the device certificate of a pairing with the phone's key.
TlsIdentity phoneIdentity(const TestPairing& p);

// A leaf certificate (PEM) for the key in `subjectPrivatePEM`, issued by the pairing's root with
// the given validity.
Bytes leafFromRoot(const TestPairing& p, const Bytes& subjectPrivatePEM, const Validity& v);

}  // namespace velkaro::lockdown::testing
