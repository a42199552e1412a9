// The certificates a pairing makes, checked field by field, and the device key forms accepted.
#include "lockdown/certificates.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <string>

#include "identity.h"
#include "lockdown/openssl_util.h"

namespace velkaro::lockdown {
namespace {

using testing::pairing;
using testing::phoneKey;

// A missing identifier becomes empty Bytes, so the comparisons below fail as an ordinary mismatch
// instead of dereferencing null.
Bytes keyIdentifier(const ASN1_OCTET_STRING* s) {
  return s ? Bytes(s->data, s->data + s->length) : Bytes{};
}

// i2d_PublicKey encodes the bare PKCS #1 key without the SubjectPublicKeyInfo wrapper. The subject
// key identifier is defined over those bytes, and hashing the wrapped form would give a different
// digest.
Bytes sha1OfPKCS1(EVP_PKEY* key) {
  // Starting from null makes OpenSSL allocate the buffer and leave it to the caller, hence the
  // OPENSSL_free once the digest is taken.
  unsigned char* der = nullptr;
  int n = i2d_PublicKey(key, &der);
  Bytes digest(20);
  unsigned int len = 0;
  EVP_Digest(der, static_cast<std::size_t>(n), digest.data(), &len, EVP_sha1(), nullptr);
  OPENSSL_free(der);
  return digest;
}

Bytes subjectKeyID(X509* cert) {
  // The decoded extension belongs to the caller, so its bytes are copied out before it is freed. A
  // certificate without the extension gives null, which both the copy and the free accept.
  auto* ski = static_cast<ASN1_OCTET_STRING*>(
      X509_get_ext_d2i(cert, NID_subject_key_identifier, nullptr, nullptr));
  Bytes out = keyIdentifier(ski);
  ASN1_OCTET_STRING_free(ski);
  return out;
}

TEST(Certificates, EachCertificateIsMadeAsDevicesExpect) {
  const pairCerts& certs = pairing().certs;
  ossl::X509Ptr root = ossl::certificateFromPEM(certs.root).value();
  // Borrowed from root, which must stay alive as long as rootKey is used. The table below borrows
  // in the same way from hostKey and deviceKey.
  EVP_PKEY* rootKey = X509_get0_pubkey(root.get());
  const Bytes rootID = subjectKeyID(root.get());
  ossl::KeyPtr hostKey = ossl::privateKeyFromPEM(certs.hostKey).value();
  ossl::KeyPtr deviceKey = ossl::privateKeyFromPEM(phoneKey().privatePEM).value();

  struct Case {
    const char* name;
    const Bytes& pem;
    bool ca;
    EVP_PKEY* key;  // the key the certificate must carry
  };
  const Case cases[] = {
      {"root", certs.root, true, rootKey},
      {"host", certs.host, false, hostKey.get()},
      {"device", certs.device, false, deviceKey.get()},
  };
  std::time_t now = std::time(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ossl::X509Ptr cert = ossl::certificateFromPEM(c.pem).value();
    X509* x = cert.get();
    // The function gives the encoded number, one less than the version people speak of, so
    // X509_VERSION_3 is 2.
    EXPECT_EQ(X509_get_version(x), X509_VERSION_3);
    // Serial number, subject and issuer are alike in all three certificates, so they cannot tell
    // the root from a leaf; the keys, the extensions and the signature have to.
    EXPECT_EQ(ASN1_INTEGER_get(X509_get0_serialNumber(x)), 0);
    EXPECT_EQ(X509_NAME_entry_count(X509_get_subject_name(x)), 0);
    EXPECT_EQ(X509_NAME_entry_count(X509_get_issuer_name(x)), 0);
    EXPECT_EQ(X509_get_signature_nid(x), NID_sha256WithRSAEncryption);
    EXPECT_EQ(EVP_PKEY_eq(X509_get0_pubkey(x), c.key), 1);
    // One key verifies all three rows: the root is self-signed, and the host and device
    // certificates are issued by it.
    EXPECT_EQ(X509_verify(x, rootKey), 1) << "signed by the root key";

    auto* constraints = static_cast<BASIC_CONSTRAINTS*>(
        X509_get_ext_d2i(x, NID_basic_constraints, nullptr, nullptr));
    ASSERT_NE(constraints, nullptr);
    EXPECT_EQ(constraints->ca != 0, c.ca);
    BASIC_CONSTRAINTS_free(constraints);

    // Presence is read from the flags first because X509_get_key_usage returns all bits set when
    // the extension is absent. The root must carry no key usage, the leaves exactly the two bits
    // below.
    const bool hasUsage = (X509_get_extension_flags(x) & EXFLAG_KUSAGE) != 0;
    EXPECT_EQ(hasUsage, !c.ca);
    if (hasUsage) {
      EXPECT_EQ(X509_get_key_usage(x), std::uint32_t{KU_DIGITAL_SIGNATURE | KU_KEY_ENCIPHERMENT});
    }

    EXPECT_EQ(subjectKeyID(x), sha1OfPKCS1(X509_get0_pubkey(x)));
    auto* authority = static_cast<AUTHORITY_KEYID*>(
        X509_get_ext_d2i(x, NID_authority_key_identifier, nullptr, nullptr));
    // The root has no authority identifier, while a leaf's must equal the root's subject
    // identifier. The free after the branches takes null, so the root's row may reach it too.
    if (c.ca) {
      EXPECT_EQ(authority, nullptr);
    } else {
      ASSERT_NE(authority, nullptr);
      EXPECT_EQ(keyIdentifier(authority->keyid), rootID);
    }
    AUTHORITY_KEYID_free(authority);

    int days = 0, seconds = 0;
    ASSERT_EQ(ASN1_TIME_diff(&days, &seconds, X509_get0_notBefore(x), X509_get0_notAfter(x)), 1);
    // Ten calendar years are 3650 days plus two or three leap days, depending on where they start,
    // so both totals are right.
    EXPECT_TRUE(days == 3652 || days == 3653) << days << " days";
    // X509_cmp_time gives -1 when the certificate's time is not after the other one, 1 when it is
    // later and 0 on error. The two checks place notBefore between two hours ago and now, which
    // leaves room around the one-hour backdating for a pairing made earlier in the run.
    EXPECT_EQ(X509_cmp_time(X509_get0_notBefore(x), &now), -1);
    std::time_t twoHoursAgo = now - 7200;
    EXPECT_EQ(X509_cmp_time(X509_get0_notBefore(x), &twoHoursAgo), 1);
  }
}

TEST(Certificates, PEMBlocksAndKeySizes) {
  const pairCerts& certs = pairing().certs;
  // The label must fill the whole first line, so a key written as PKCS #8, which begins with
  // "PRIVATE KEY", does not pass for "RSA PRIVATE KEY".
  auto begins = [](const Bytes& pem, std::string_view label) {
    return asChars(pem).starts_with(std::string("-----BEGIN ") + std::string(label) + "-----\n");
  };
  EXPECT_TRUE(begins(certs.root, "CERTIFICATE"));
  EXPECT_TRUE(begins(certs.host, "CERTIFICATE"));
  EXPECT_TRUE(begins(certs.device, "CERTIFICATE"));
  EXPECT_TRUE(begins(certs.rootKey, "RSA PRIVATE KEY"));
  EXPECT_TRUE(begins(certs.hostKey, "RSA PRIVATE KEY"));
  for (const Bytes* key : {&certs.rootKey, &certs.hostKey})
    EXPECT_EQ(EVP_PKEY_get_bits(ossl::privateKeyFromPEM(*key).value().get()), 2048);
}

// Devices and other TLS stacks build chains; with empty names the authority key identifier is
// what tells a leaf from a self-signed certificate.
TEST(Certificates, StandardChainCheckAcceptsHostAndDeviceCertificates) {
  const pairCerts& certs = pairing().certs;
  ossl::X509Ptr root = ossl::certificateFromPEM(certs.root).value();
  for (const Bytes* pem : {&certs.host, &certs.device}) {
    ossl::X509Ptr leaf = ossl::certificateFromPEM(*pem).value();
    X509_STORE* store = X509_STORE_new();
    // The store takes its own reference, so root stays owned here and serves both rounds.
    X509_STORE_add_cert(store, root.get());
    X509_STORE_CTX* ctx = X509_STORE_CTX_new();
    // No intermediates are given, so the leaf has to chain straight to the root, the one trusted
    // certificate.
    X509_STORE_CTX_init(ctx, store, leaf.get(), nullptr);
    EXPECT_EQ(X509_verify_cert(ctx), 1)
        << X509_verify_cert_error_string(X509_STORE_CTX_get_error(ctx));
    // The context refers to the store without owning it, so it goes first.
    X509_STORE_CTX_free(ctx);
    X509_STORE_free(store);
  }
}

TEST(Certificates, DevicePublicKeyForms) {
  ossl::KeyPtr phone = ossl::privateKeyFromPEM(phoneKey().privatePEM).value();
  // A well-formed public key of another algorithm: it gets through PEM and key decoding, so the
  // refusal must come from the check of the key type. BIO_get_mem_data points into the BIO, and
  // the returned string copies the text before the BIO is freed.
  const std::string ecKey = [] {
    ossl::KeyPtr ec(EVP_EC_gen("P-256"));
    ossl::BioPtr bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_PUBKEY(bio.get(), ec.get());
    char* p = nullptr;
    long n = BIO_get_mem_data(bio.get(), &p);
    return std::string(p, static_cast<std::size_t>(n));
  }();
  // DER of SEQUENCE { INTEGER 0x00C5 00..00 (257 bytes), INTEGER 0 } as PKCS #1 PEM.
  const std::string zeroExponent = [] {
    Bytes der{0x30, 0x82, 0x01, 0x08, 0x02, 0x82, 0x01, 0x01, 0x00, 0xC5};
    // The integer's 257 bytes are the last two listed above plus these 255 zeros. With its 4-byte
    // header and the 3-byte exponent that makes 264, the 0x0108 of the outer length.
    der.resize(der.size() + 255);
    for (std::uint8_t b : {0x02, 0x01, 0x00}) der.push_back(b);
    ossl::BioPtr bio(BIO_new(BIO_s_mem()));
    PEM_write_bio(bio.get(), "RSA PUBLIC KEY", "", der.data(), static_cast<long>(der.size()));
    char* p = nullptr;
    long n = BIO_get_mem_data(bio.get(), &p);
    return std::string(p, static_cast<std::size_t>(n));
  }();
  const std::string notAKey =
      "-----BEGIN RSA PUBLIC KEY-----\nAAECAwQF\n-----END RSA PUBLIC KEY-----\n";

  struct Case {
    const char* name;
    std::string pem;
    const char* wantError;  // empty: the phone's key
  };
  const Case cases[] = {
      {"PKCS #1", std::string(asChars(phoneKey().publicPKCS1PEM)), ""},
      {"SubjectPublicKeyInfo", std::string(asChars(phoneKey().publicSPKIPEM)), ""},
      {"text before the block", "device key\n" + std::string(asChars(phoneKey().publicPKCS1PEM)),
       ""},
      {"no PEM block", "MIIBCgKCAQEA", "DevicePublicKey is not PEM"},
      {"empty", "", "DevicePublicKey is not PEM"},
      {"elliptic curve key", ecKey, "DevicePublicKey is not RSA"},
      {"PEM of no key", notAKey, "parse DevicePublicKey: "},
      {"zero exponent", zeroExponent, "parse DevicePublicKey: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto key = parseDevicePublicKey(asBytes(c.pem));
    if (*c.wantError == '\0') {
      ASSERT_TRUE(key) << key.error().text();
      // EVP_PKEY_eq compares public parts, so a key parsed from public data can equal the phone's
      // private key.
      EXPECT_EQ(EVP_PKEY_eq(key->get(), phone.get()), 1);
    } else {
      ASSERT_FALSE(key);
      EXPECT_TRUE(key.error().text().starts_with(c.wantError)) << key.error().text();
    }
  }
}

TEST(Certificates, BadDeviceKeyFailsBeforeAnyKeyIsMade) {
  auto certs = makeCertificates(asBytes("not a key"));
  ASSERT_FALSE(certs);
  // This is the text parseDevicePublicKey gives for the same kind of input; makeCertificates has
  // to pass it on unchanged.
  EXPECT_EQ(certs.error().text(), "DevicePublicKey is not PEM");
}

TEST(Certificates, ValidityRunsTenCalendarYearsFromAnHourAgo) {
  struct Case {
    const char* name;
    std::time_t now;
    std::time_t wantBefore, wantAfter;
  };
  // wantBefore is now minus 3600, and the ten years run from wantBefore, not from now. In the
  // first row 2033982000 - 1718449200 is 315532800 s, or 3652 days. The second spans 3653, because
  // 29 February 2024 falls inside; counted from now it would end on 1 March instead of 28
  // February.
  const Case cases[] = {
      // 2024-06-15T12:00:00Z
      {"ordinary day", 1718452800, 1718449200, 2033982000},
      // 2024-02-29T00:30:00Z: an hour earlier is still the 28th
      {"across midnight", 1709166600, 1709163000, 2024782200},
      // 2024-02-29T12:00:00Z: ten years on there is no 29 February, so it rolls to 1 March
      {"leap day", 1709208000, 1709204400, 2024823600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Validity v = pairingValidity(c.now);
    EXPECT_EQ(v.notBefore, c.wantBefore);
    EXPECT_EQ(v.notAfter, c.wantAfter);
  }
}

}  // namespace
}  // namespace velkaro::lockdown
