/*
 * Converts certificates and keys between PEM or DER bytes and OpenSSL objects, and turns OpenSSL's
 * error queue into the program's errors. Readers wrap the input in a memory buffer, writers fill
 * one and copy it out, and failures of OpenSSL calls go through lastError.
 */
#include "lockdown/openssl_util.h"

#include <fmt/format.h>
#include <openssl/err.h>
#include <openssl/pem.h>

#include <climits>

namespace velkaro::lockdown::ossl {
namespace {

// The buffer refers to `data` without copying it, so the bytes must outlive the returned BIO.
Result<BioPtr> readBio(ByteView data) {
  if (data.size() > INT_MAX) return fail("input too large");
  BioPtr bio(BIO_new_mem_buf(data.data(), static_cast<int>(data.size())));
  if (!bio) return fail(lastError("memory buffer"));
  return bio;
}

// Copies, because the memory belongs to the BIO and goes away with it.
Bytes drain(BIO* bio) {
  char* p = nullptr;
  long n = BIO_get_mem_data(bio, &p);
  if (n <= 0 || !p) return {};
  return Bytes(p, p + n);
}

}  // namespace

::velkaro::Error lastError(std::string_view what) {
  // Takes the oldest queued entry, usually the root cause, and drops the rest so that they cannot
  // surface in a later error. Call it before anything else that clears the queue.
  unsigned long code = ERR_get_error();
  ERR_clear_error();
  if (code == 0) return ::velkaro::Error(fmt::format("{}: failed", what));
  char buf[256];
  ERR_error_string_n(code, buf, sizeof buf);
  // Codes without a registered reason text fall back to the generic string in `buf`.
  const char* reason = ERR_reason_error_string(code);
  return ::velkaro::Error(fmt::format("{}: {}", what, reason ? reason : buf));
}

Result<X509Ptr> certificateFromPEM(ByteView pem) {
  VK_ASSIGN_OR_RETURN(BioPtr bio, readBio(pem));
  X509Ptr cert(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
  if (!cert) return fail(lastError("no PEM certificate"));
  return cert;
}

Result<KeyPtr> privateKeyFromPEM(ByteView pem) {
  VK_ASSIGN_OR_RETURN(BioPtr bio, readBio(pem));
  KeyPtr key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
  if (!key) return fail(lastError("no PEM private key"));
  return key;
}

Result<X509Ptr> certificateFromDER(ByteView der) {
  if (der.size() > LONG_MAX) return fail("certificate too large");
  const unsigned char* p = der.data();
  X509Ptr cert(d2i_X509(nullptr, &p, static_cast<long>(der.size())));
  if (!cert) return fail(lastError("parse certificate"));
  return cert;
}

Result<Bytes> certificateToPEM(X509* cert) {
  BioPtr bio(BIO_new(BIO_s_mem()));
  if (!bio || PEM_write_bio_X509(bio.get(), cert) != 1) return fail(lastError("encode PEM"));
  return drain(bio.get());
}

Result<Bytes> certificateToDER(X509* cert) {
  // Starting from null makes i2d_X509 allocate the buffer, which is freed after the copy.
  unsigned char* out = nullptr;
  int n = i2d_X509(cert, &out);
  if (n <= 0) return fail(lastError("encode certificate"));
  Bytes der(out, out + n);
  OPENSSL_free(out);
  return der;
}

Result<Bytes> privateKeyToPEM(EVP_PKEY* key) {
  BioPtr bio(BIO_new(BIO_s_mem()));
  // The traditional writer gives an RSA key its PKCS #1 form, where PEM_write_bio_PrivateKey would
  // write PKCS #8. No cipher is passed, so the text is unencrypted.
  if (!bio || PEM_write_bio_PrivateKey_traditional(bio.get(), key, nullptr, nullptr, 0, nullptr,
                                                   nullptr) != 1)
    return fail(lastError("encode private key"));
  return drain(bio.get());
}

}  // namespace velkaro::lockdown::ossl
