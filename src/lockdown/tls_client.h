// ClientTLS: the TLS client of lockdown sessions and services, with the pair record's host
// identity as client certificate and the record's root as the only trust anchor.
#pragma once

#include <memory>

#include "base/stream.h"
#include "lockdown/tls_stream.h"
#include "usbmux/pair_record.h"

namespace velkaro::lockdown {

// Runs the handshake over `inner`. The device must present a certificate signed by the record's
// root and within its validity, else the handshake fails ("device certificate refused: ...").
// On failure `inner` is closed.
Result<std::unique_ptr<TlsStream>> ClientTLS(std::unique_ptr<Stream> inner,
                                             const usbmux::PairRecord& rec);

}  // namespace velkaro::lockdown
