// Owning handles for the few OpenSSL objects the simulated phone uses, and the PEM conversions
// it needs (internal to the simulator).
#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <string_view>

#include "base/bytes.h"
#include "base/error.h"

namespace velkaro::devsim::ossl {

template <typename T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using X509Ptr = std::unique_ptr<X509, Deleter<X509, X509_free>>;

// "<what>: <OpenSSL's reason>", emptying the thread's error queue.
Error lastError(std::string_view what);

Result<KeyPtr> privateKeyFromPEM(ByteView pem);
// The public half as a PKCS #1 "RSA PUBLIC KEY" block, the form phones give DevicePublicKey in.
Result<Bytes> publicKeyPKCS1PEM(EVP_PKEY* key);
// The "RSA PRIVATE KEY" block.
Result<Bytes> privateKeyPEM(EVP_PKEY* key);

// The first "CERTIFICATE" block of a PEM text.
Result<X509Ptr> certificateFromPEM(ByteView pem);
Result<X509Ptr> certificateFromDER(ByteView der);
Result<Bytes> certificateToPEM(X509* cert);

}  // namespace velkaro::devsim::ossl
