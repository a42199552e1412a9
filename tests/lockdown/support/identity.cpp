/*
 * Builds the RSA keys and certificates that stand for phones and pairings, using the client's own
 * certificate code. The accessors hold function-local statics, so the first call does the work and
 * later calls, from any thread, get the same object. Pairings are built on phoneKey(), which is
 * thus made first. A failed step throws instead of returning an error.
 */
#include "identity.h"

#include <openssl/encoder.h>
#include <openssl/pem.h>

#include <stdexcept>

#include "lockdown/openssl_util.h"

namespace velkaro::lockdown::testing {
namespace {

// The BIO keeps ownership of its memory, so the bytes are copied out before it is freed.
Bytes bioBytes(BIO* bio) {
  char* p = nullptr;
  long n = BIO_get_mem_data(bio, &p);
  return Bytes(p, p + n);
}

PhoneKey makePhoneKey() {
  ossl::KeyPtr key = newRSAKey().value();
  PhoneKey out;
  out.privatePEM = ossl::privateKeyToPEM(key.get()).value();

  ossl::BioPtr pkcs1(BIO_new(BIO_s_mem()));
  // For an RSA key "type-specific" selects the PKCS#1 form, while PEM_write_bio_PUBKEY below
  // writes the SPKI form of the same key.
  OSSL_ENCODER_CTX* enc = OSSL_ENCODER_CTX_new_for_pkey(key.get(), EVP_PKEY_PUBLIC_KEY, "PEM",
                                                        "type-specific", nullptr);
  if (!enc || OSSL_ENCODER_to_bio(enc, pkcs1.get()) != 1)
    throw std::runtime_error("encode RSA PUBLIC KEY");
  OSSL_ENCODER_CTX_free(enc);
  out.publicPKCS1PEM = bioBytes(pkcs1.get());

  ossl::BioPtr spki(BIO_new(BIO_s_mem()));
  if (PEM_write_bio_PUBKEY(spki.get(), key.get()) != 1) throw std::runtime_error("encode PUBKEY");
  out.publicSPKIPEM = bioBytes(spki.get());
  return out;
}

// Each call makes a new set of certificates for the same phone key, which is what lets tests swap
// only the issuer.
TestPairing makePairing(const char* hostID) {
  TestPairing p;
  p.certs = makeCertificates(phoneKey().publicPKCS1PEM).value();
  p.record = recordFor(p.certs, hostID);
  return p;
}

}  // namespace

const PhoneKey& phoneKey() {
  static const PhoneKey k = makePhoneKey();
  return k;
}

const PhoneKey& otherPhoneKey() {
  static const PhoneKey k = makePhoneKey();
  return k;
}

const TestPairing& pairing() {
  static const TestPairing p = makePairing("6B1F3C2A-8E4D-4A7B-9C0E-1D2F3A4B5C6D");
  return p;
}

const TestPairing& strangerPairing() {
  static const TestPairing p = makePairing("0A9B8C7D-6E5F-4A3B-8C1D-0E9F8A7B6C5D");
  return p;
}

usbmux::PairRecord recordFor(const pairCerts& certs, std::string hostID) {
  return {
      .HostID = std::move(hostID),
      .SystemBUID = "8E6D5C4B-3A29-4180-9F7E-6D5C4B3A2918",
      .HostCertificate = certs.host,
      .HostPrivateKey = certs.hostKey,
      .DeviceCertificate = certs.device,
      .RootCertificate = certs.root,
      .RootPrivateKey = certs.rootKey,
      .EscrowBag = {},
      .WiFiMACAddress = {},
  };
}

TlsIdentity phoneIdentity(const TestPairing& p) { return {p.certs.device, phoneKey().privatePEM}; }

// The validity is passed on as given, so a test can ask for a leaf that has already expired. The
// issuing key comes from the pairing, so the issuer check alone would accept it.
Bytes leafFromRoot(const TestPairing& p, const Bytes& subjectPrivatePEM, const Validity& v) {
  ossl::KeyPtr subject = ossl::privateKeyFromPEM(subjectPrivatePEM).value();
  ossl::KeyPtr rootKey = ossl::privateKeyFromPEM(p.certs.rootKey).value();
  ossl::X509Ptr root = ossl::certificateFromPEM(p.certs.root).value();
  ossl::X509Ptr leaf = issueCertificate(subject.get(), rootKey.get(), root.get(), v).value();
  return ossl::certificateToPEM(leaf.get()).value();
}

}  // namespace velkaro::lockdown::testing
