// Small owning wrappers around OpenSSL objects and the PEM conversions that the TLS stream,
// the certificate check and pairing share. Internal to the lockdown package and its tests.
#pragma once

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <memory>
#include <string_view>

#include "base/bytes.h"
#include "base/error.h"

namespace velkaro::lockdown::ossl {

template <typename T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};

using X509Ptr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;
using SslCtxPtr = std::unique_ptr<SSL_CTX, Deleter<SSL_CTX, SSL_CTX_free>>;
using SslPtr = std::unique_ptr<SSL, Deleter<SSL, SSL_free>>;

// "<what>: <reason of the oldest queued OpenSSL error>", emptying the thread's error queue.
::velkaro::Error lastError(std::string_view what);

// The first certificate of a PEM text.
Result<X509Ptr> certificateFromPEM(ByteView pem);
// A private key in any PEM form (PKCS #1 "RSA PRIVATE KEY" or PKCS #8).
Result<KeyPtr> privateKeyFromPEM(ByteView pem);
Result<X509Ptr> certificateFromDER(ByteView der);

Result<Bytes> certificateToPEM(X509* cert);
Result<Bytes> certificateToDER(X509* cert);
// The "RSA PRIVATE KEY" (PKCS #1) block.
Result<Bytes> privateKeyToPEM(EVP_PKEY* key);

}  // namespace velkaro::lockdown::ossl
