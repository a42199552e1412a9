#include "lockdown/certificate_check.h"

#include <openssl/err.h>

#include "lockdown/openssl_util.h"

namespace velkaro::lockdown {

Result<void> checkIssuedBy(ByteView leafDER, ByteView rootPEM) {
  auto root = ossl::certificateFromPEM(rootPEM);
  if (!root) return failWrap("root certificate", root.error());
  VK_ASSIGN_OR_RETURN(ossl::X509Ptr leaf, ossl::certificateFromDER(leafDER));

  EVP_PKEY* rootKey = X509_get0_pubkey(root->get());
  if (!rootKey) return fail(ossl::lastError("root certificate: no public key"));
  // X509_verify gives 1 for a good signature, 0 for a bad one and -1 when it cannot check;
  // only 1 is acceptance.
  int verdict = X509_verify(leaf.get(), rootKey);
  ERR_clear_error();
  if (verdict != 1) return fail("certificate is not signed by the pair record's root");

  if (X509_cmp_current_time(X509_get0_notBefore(leaf.get())) >= 0)
    return fail("certificate is not valid yet");
  if (X509_cmp_current_time(X509_get0_notAfter(leaf.get())) <= 0)
    return fail("certificate has expired");
  return {};
}

}  // namespace velkaro::lockdown
