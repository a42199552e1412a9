/*
 * Turns a plain stream into a TLS client stream using a pair record. The root is parsed first,
 * then a context is built from the host identity and a check against that root, and the handshake
 * takes over the stream.
 */
#include "lockdown/tls_client.h"

#include "lockdown/certificate_check.h"
#include "lockdown/openssl_util.h"

namespace velkaro::lockdown {

Result<std::unique_ptr<TlsStream>> ClientTLS(std::unique_ptr<Stream> inner,
                                             const usbmux::PairRecord& rec) {
  // Usable only while inner is still held here; after the move below, handshake closes it on
  // failure.
  auto refuse = [&](::velkaro::Error err) {
    inner->close();
    return fail(std::move(err));
  };
  // A record whose root cannot be read would refuse every device; say so before any traffic.
  if (auto root = ossl::certificateFromPEM(rec.RootCertificate); !root)
    return refuse(::velkaro::Error::wrap("root certificate", root.error()));

  // The root is copied into the check, which the stream keeps alive through its context, possibly
  // longer than rec.
  PeerCheck checkDevice = [root = rec.RootCertificate](ByteView der) -> Result<void> {
    auto verdict = checkIssuedBy(der, root);
    if (!verdict) return failWrap("device certificate refused", verdict.error());
    return {};
  };
  auto ctx = TlsContext::client({rec.HostCertificate, rec.HostPrivateKey}, std::move(checkDevice));
  if (!ctx) return refuse(::velkaro::Error::wrap("host certificate", ctx.error()));
  return ctx->handshake(std::move(inner));
}

}  // namespace velkaro::lockdown
