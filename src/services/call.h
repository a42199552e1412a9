// callTimeout: one framed property-list exchange with a service under a deadline, the shared
// helper of the services that speak framed dictionaries.
#pragma once

#include "base/stream.h"
#include "plistx/value.h"

namespace velkaro::services {

// Writes the request as it is (nothing added), reads one reply; the deadline is cleared again on
// every way out.
Result<plistx::Dictionary> callTimeout(Stream& s, const plistx::Dictionary& request,
                                       Clock::duration timeout);

}  // namespace velkaro::services
