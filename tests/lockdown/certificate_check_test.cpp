// The device certificate check: signed by the record's root key and within its validity,
// whatever the chain-building rules would say.
#include "lockdown/certificate_check.h"

#include <gtest/gtest.h>
#include <openssl/x509v3.h>

#include "identity.h"
#include "lockdown/openssl_util.h"

namespace velkaro::lockdown {
namespace {

using testing::pairing;
using testing::phoneKey;
using testing::strangerPairing;

Bytes der(const Bytes& pem) {
  ossl::X509Ptr cert = ossl::certificateFromPEM(pem).value();
  return ossl::certificateToDER(cert.get()).value();
}

// The device certificate as a tool that adds no authority key identifier would have made it.
Bytes withoutAuthorityKeyID(const testing::TestPairing& p) {
  ossl::X509Ptr cert = ossl::certificateFromPEM(p.certs.device).value();
  int at = X509_get_ext_by_NID(cert.get(), NID_authority_key_identifier, -1);
  X509_EXTENSION_free(X509_delete_ext(cert.get(), at));
  ossl::KeyPtr rootKey = ossl::privateKeyFromPEM(p.certs.rootKey).value();
  // Removing the extension changes the bytes under the signature, so the certificate is signed
  // again with the same root key. With the old signature the case would be refused as not signed
  // by the root and would say nothing about the missing extension.
  X509_sign(cert.get(), rootKey.get(), EVP_sha256());
  return ossl::certificateToDER(cert.get()).value();
}

TEST(CertificateCheck, Verdicts) {
  const std::time_t now = std::time(nullptr);
  // Both windows are two days long and miss now by a full day: this one ended 86400 s ago, the
  // next begins 86400 s ahead. A slow run cannot carry either case over its edge.
  const Bytes expired =
      testing::leafFromRoot(pairing(), phoneKey().privatePEM, {now - 3 * 86400, now - 86400});
  const Bytes notYet =
      testing::leafFromRoot(pairing(), phoneKey().privatePEM, {now + 86400, now + 3 * 86400});
  const Bytes& root = pairing().certs.root;

  struct Case {
    const char* name;
    Bytes leafDER;
    Bytes rootPEM;
    const char* wantError;  // empty: accepted
  };
  // The foreign rows cover both a leaf and a root: a certificate that verifies against itself must
  // still be refused when the record's root did not sign it.
  const Case cases[] = {
      {"device certificate from pairing", der(pairing().certs.device), root, ""},
      {"no authority key identifier", withoutAuthorityKeyID(pairing()), root, ""},
      {"another root's device certificate", der(strangerPairing().certs.device), root,
       "certificate is not signed by the pair record's root"},
      {"another root itself", der(strangerPairing().certs.root), root,
       "certificate is not signed by the pair record's root"},
      {"expired", der(expired), root, "certificate has expired"},
      {"not valid yet", der(notYet), root, "certificate is not valid yet"},
      {"unreadable root", der(pairing().certs.device), Bytes{'x'}, "root certificate: "},
      {"unreadable certificate", Bytes{0x30, 0x03, 0x02, 0x01, 0x00}, root, "parse certificate: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto verdict = checkIssuedBy(c.leafDER, c.rootPEM);
    if (*c.wantError == '\0') {
      EXPECT_TRUE(verdict) << verdict.error().text();
    } else {
      ASSERT_FALSE(verdict);
      // Compared as a prefix because the two unreadable inputs end in parser detail after the
      // colon, which the table leaves open; the whole message is shown on failure.
      EXPECT_TRUE(verdict.error().text().starts_with(c.wantError)) << verdict.error().text();
    }
  }
}

}  // namespace
}  // namespace velkaro::lockdown
