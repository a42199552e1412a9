// The phone's checks of the certificates a host pairs with: what the program's own pairing makes
// passes, and each way a host could get them wrong is caught with a reason.
#include "devsim/host_certificates.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <openssl/x509v3.h>

#include <ctime>
#include <functional>

#include "devsim/harness.h"
#include "devsim/ossl.h"
#include "devsim/phone.h"
#include "lockdown/certificates.h"

namespace velkaro::devsim {
namespace {

using ::testing::HasSubstr;

// The three certificates as objects, with the keys to re-sign them after a change.
struct Identity {
  ossl::X509Ptr root, host, device;
  ossl::KeyPtr rootKey, hostKey;

  // Encodes the objects as they stand at the call, so it must run after a spoiled certificate has
  // been signed again. The order root, host, device is positional.
  PairCertificates pem() const {
    return {ossl::certificateToPEM(root.get()).value(), ossl::certificateToPEM(host.get()).value(),
            ossl::certificateToPEM(device.get()).value()};
  }
};

// One phone and one pairing are shared by the tests of this suite. The tests never alter them:
// they work on objects that fresh() and phoneKey() parse from the stored PEM texts.
class HostCertificates : public ::testing::Test {
 protected:
  // A failed assertion returns early and leaves the remaining pointer null, which the deletes in
  // TearDownTestSuite accept.
  static void SetUpTestSuite() {
    auto anna = loadPhone(sampleFixtures() / "phones" / "anna-iphone-13");
    ASSERT_TRUE(anna) << anna.error().text();
    phone = new LockdownFixture(*anna->lockdown);
    // Made once: two RSA keys take a noticeable time.
    auto made = lockdown::makeCertificates(phone->publicKeyPEM);
    ASSERT_TRUE(made) << made.error().text();
    certs = new lockdown::pairCerts(*made);
  }
  static void TearDownTestSuite() {
    delete phone;
    delete certs;
  }

  // Parses the shared PEM texts anew on each call, so a case can spoil its copy without touching
  // the next one. The values fill Identity by position: three certificates, then the root key,
  // then the host key.
  Identity fresh() const {
    return {ossl::certificateFromPEM(certs->root).value(),
            ossl::certificateFromPEM(certs->host).value(),
            ossl::certificateFromPEM(certs->device).value(),
            ossl::privateKeyFromPEM(certs->rootKey).value(),
            ossl::privateKeyFromPEM(certs->hostKey).value()};
  }
  ossl::KeyPtr phoneKey() const { return ossl::privateKeyFromPEM(phone->keyPEM).value(); }

  // Owned by the suite: made in SetUpTestSuite, freed in TearDownTestSuite. They are static
  // because those two functions are, and so that the tests can share them.
  static LockdownFixture* phone;
  static lockdown::pairCerts* certs;
};
LockdownFixture* HostCertificates::phone = nullptr;
lockdown::pairCerts* HostCertificates::certs = nullptr;

// Signs a changed certificate again. Without this the old signature would be a second fault beside
// the intended one, and OpenSSL could still write out the signed part it had cached. X509_sign
// returns the signature's size, or 0 on failure. The assertion leaves just this helper, not the
// test that called it.
void resign(X509* cert, EVP_PKEY* key, const EVP_MD* md = EVP_sha256()) {
  ASSERT_GT(X509_sign(cert, key, md), 0);
}

// First the untouched certificates pass. Then each case spoils one thing and signs again, so the
// reason reported can be pinned to that change. At the end the certificates stay whole while the
// phone's key and the clock are varied.
TEST_F(HostCertificates, OurPairingPassesAndEachFaultIsNamed) {
  EXPECT_TRUE(checkPairCertificates(fresh().pem(), phoneKey().get(), std::time(nullptr)));

  struct Case {
    const char* name;
    std::function<void(Identity&)> spoil;
    const char* wantError;
  };
  const Case cases[] = {
      {"device certificate for the host's key",
       [](Identity& id) {
         // Swaps the key but keeps the identifier extension that was made for the phone's key, so
         // the identifier no longer matches the SHA-1 of the key beside it.
         X509_set_pubkey(id.device.get(), id.hostKey.get());
         resign(id.device.get(), id.rootKey.get());
       },
       "device certificate: subject key identifier is not the SHA-1"},
      {"host certificate signed by the host itself",
       [](Identity& id) { resign(id.host.get(), id.hostKey.get()); },
       "host certificate: not signed by the root key"},
      {"serial number 1",
       [](Identity& id) {
         // The getter returns the certificate's own serial number, not a copy, so setting it
         // changes the certificate in place.
         ASN1_INTEGER_set(X509_get_serialNumber(id.host.get()), 1);
         resign(id.host.get(), id.rootKey.get());
       },
       "host certificate: serial number is not 0"},
      {"a named subject",
       [](Identity& id) {
         // The name is again the certificate's own. The first -1 lets OpenSSL measure the string,
         // the second appends the entry at the end, and 0 gives it a set of its own.
         X509_NAME_add_entry_by_txt(X509_get_subject_name(id.device.get()), "CN", MBSTRING_ASC,
                                    reinterpret_cast<const unsigned char*>("iPhone"), -1, -1, 0);
         resign(id.device.get(), id.rootKey.get());
       },
       "device certificate: subject or issuer name is not empty"},
      {"SHA-1 signature", [](Identity& id) { resign(id.root.get(), id.rootKey.get(), EVP_sha1()); },
       "root certificate: not signed with SHA-256"},
      {"leaf without key usage",
       [](Identity& id) {
         // The -1 starts the search before the first extension; starting from 0 would skip the
         // extension at index 0.
         X509_delete_ext(id.host.get(), X509_get_ext_by_NID(id.host.get(), NID_key_usage, -1));
         resign(id.host.get(), id.rootKey.get());
       },
       "host certificate: key usage"},
      {"root without basic constraints",
       [](Identity& id) {
         X509_delete_ext(id.root.get(),
                         X509_get_ext_by_NID(id.root.get(), NID_basic_constraints, -1));
         // The root is self-signed, so it is signed again with its own key.
         resign(id.root.get(), id.rootKey.get());
       },
       "root certificate: no basic constraints"},
      {"host valid a day longer",
       [](Identity& id) {
         // A null base time means the offset counts from now: the host's end becomes this moment
         // plus one day, while the root and device certificates keep theirs.
         X509_time_adj_ex(X509_getm_notAfter(id.host.get()), 1, 0, nullptr);
         resign(id.host.get(), id.rootKey.get());
       },
       "do not share one validity"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Identity id = fresh();
    c.spoil(id);
    auto checked = checkPairCertificates(id.pem(), phoneKey().get(), std::time(nullptr));
    ASSERT_FALSE(checked);
    EXPECT_THAT(checked.error().text(), HasSubstr(c.wantError));
  }

  // Another phone's key: the certificates are well made, but not for this phone.
  auto other = lockdown::newRSAKey(1024);
  ASSERT_TRUE(other);
  // The certificates are unspoiled here; what differs is the key passed as the phone's, which does
  // not belong to the public key the device certificate was made for.
  auto checked = checkPairCertificates(fresh().pem(), other->get(), std::time(nullptr));
  ASSERT_FALSE(checked);
  EXPECT_THAT(checked.error().text(), HasSubstr("not for this phone's public key"));

  // Ten years from an hour ago: expired twenty years on.
  checked = checkPairCertificates(fresh().pem(), phoneKey().get(),
                                  std::time(nullptr) + 20L * 365 * 24 * 3600);
  ASSERT_FALSE(checked);
  EXPECT_THAT(checked.error().text(), HasSubstr("expired"));
}

// The client's certificate is given as DER, the root as PEM, so the test converts before it calls.
TEST_F(HostCertificates, SessionClientMustComeFromThePairedRoot) {
  Identity id = fresh();
  // With a null output i2d_X509 just returns the length, which sizes the buffer. The second call
  // writes the bytes and moves the pointer past them, hence the separate variable out.
  Bytes hostDER(i2d_X509(id.host.get(), nullptr));
  unsigned char* out = hostDER.data();
  i2d_X509(id.host.get(), &out);
  EXPECT_TRUE(checkIssuedByRoot(hostDER, certs->root, std::time(nullptr)));

  // Uses the paired host's own key, so the key is right and the signer alone is wrong: holding
  // that key must not be enough.
  Bytes stranger = selfSignedCertificate(id.hostKey.get()).value();
  auto strangerCert = ossl::certificateFromPEM(stranger).value();
  Bytes strangerDER(i2d_X509(strangerCert.get(), nullptr));
  out = strangerDER.data();
  i2d_X509(strangerCert.get(), &out);
  auto refused = checkIssuedByRoot(strangerDER, certs->root, std::time(nullptr));
  ASSERT_FALSE(refused);
  EXPECT_THAT(refused.error().text(), HasSubstr("not signed by the root key"));
}

}  // namespace
}  // namespace velkaro::devsim
