// The one trust decision of a lockdown TLS session: the peer's certificate must be signed by the
// pair record's root key and be within its validity. No chain is built, so records whose
// certificates carry no authority key identifier (made by other tools) are judged the same way.
#pragma once

#include "base/bytes.h"
#include "base/error.h"

namespace velkaro::lockdown {

// Checks a DER certificate against a PEM root certificate. The error says what is wrong:
// "certificate is not signed by the pair record's root", "certificate has expired", ...
Result<void> checkIssuedBy(ByteView leafDER, ByteView rootPEM);

}  // namespace velkaro::lockdown
