/*
 * Converts keys and certificates between OpenSSL objects and PEM or DER bytes. The PEM readers
 * wrap their input in a memory BIO, and most writers fill one and copy the result out with drain.
 * Failures go through lastError, which takes its text from the thread's error queue, so it has to
 * be called before other OpenSSL calls can change that queue.
 */
#include "devsim/ossl.h"

#include <fmt/format.h>
#include <openssl/bio.h>
#include <openssl/encoder.h>
#include <openssl/err.h>
#include <openssl/pem.h>

#include <climits>
#include <cstring>

namespace velkaro::devsim::ossl {
namespace {

using BioPtr = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;

Result<BioPtr> readBio(ByteView data, std::string_view what) {
  // BIO_new_mem_buf takes an int, and a negative length makes it treat the data as a
  // zero-terminated string, so larger sizes must not reach the cast.
  if (data.size() > INT_MAX) return fail(fmt::format("{}: too long", what));
  // The BIO reads the caller's bytes in place, so `data` has to stay alive until parsing is done.
  BioPtr bio(BIO_new_mem_buf(data.data(), static_cast<int>(data.size())));
  if (!bio) return fail(lastError(what));
  return bio;
}

Bytes drain(BIO* bio) {
  char* data = nullptr;
  // The pointer leads into the BIO's own buffer, so the bytes are copied before the caller frees
  // the BIO.
  long n = BIO_get_mem_data(bio, &data);
  return n > 0 ? Bytes(data, data + n) : Bytes{};
}

}  // namespace

Error lastError(std::string_view what) {
  // This takes the oldest queued error; the clear below drops the rest so that they cannot show up
  // in a later message. With an empty queue the default text stands.
  unsigned long code = ERR_get_error();
  char reason[256] = "unknown OpenSSL error";
  if (code != 0) ERR_error_string_n(code, reason, sizeof reason);
  ERR_clear_error();
  return Error(fmt::format("{}: {}", what, reason));
}

Result<KeyPtr> privateKeyFromPEM(ByteView pem) {
  VK_ASSIGN_OR_RETURN(BioPtr bio, readBio(pem, "private key"));
  KeyPtr key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
  if (!key) return fail(lastError("private key"));
  return key;
}

Result<Bytes> publicKeyPKCS1PEM(EVP_PKEY* key) {
  // The encoder is OpenSSL 3's way to write the type-specific (PKCS #1) form without the
  // deprecated RSA functions.
  OSSL_ENCODER_CTX* ctx =
      OSSL_ENCODER_CTX_new_for_pkey(key, EVP_PKEY_PUBLIC_KEY, "PEM", "type-specific", nullptr);
  if (!ctx) return fail(lastError("public key encoder"));
  // A null pointer makes the encoder allocate the buffer, which then belongs to this function and
  // is released with OPENSSL_free after the copy.
  unsigned char* data = nullptr;
  std::size_t size = 0;
  int ok = OSSL_ENCODER_to_data(ctx, &data, &size);
  OSSL_ENCODER_CTX_free(ctx);
  if (ok != 1) return fail(lastError("encode public key"));
  Bytes out(data, data + size);
  OPENSSL_free(data);
  return out;
}

Result<Bytes> privateKeyPEM(EVP_PKEY* key) {
  BioPtr bio(BIO_new(BIO_s_mem()));
  // The null cipher means the key is written unencrypted.
  if (!bio || PEM_write_bio_PrivateKey_traditional(bio.get(), key, nullptr, nullptr, 0, nullptr,
                                                   nullptr) != 1)
    return fail(lastError("encode private key"));
  return drain(bio.get());
}

Result<X509Ptr> certificateFromPEM(ByteView pem) {
  VK_ASSIGN_OR_RETURN(BioPtr bio, readBio(pem, "certificate"));
  X509Ptr cert(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
  if (!cert) return fail(lastError("certificate"));
  return cert;
}

Result<X509Ptr> certificateFromDER(ByteView der) {
  // d2i_X509 moves the pointer it is given past the parsed bytes, so it gets a local copy.
  const unsigned char* p = der.data();
  X509Ptr cert(d2i_X509(nullptr, &p, static_cast<long>(der.size())));
  if (!cert) return fail(lastError("certificate"));
  return cert;
}

Result<Bytes> certificateToPEM(X509* cert) {
  BioPtr bio(BIO_new(BIO_s_mem()));
  if (!bio || PEM_write_bio_X509(bio.get(), cert) != 1)
    return fail(lastError("encode certificate"));
  return drain(bio.get());
}

}  // namespace velkaro::devsim::ossl
