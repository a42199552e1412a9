// Opener and Reuse: how a collection run gets its lockdown connections, first the one the caller
// already holds (if any), then fresh ones.
#pragma once

#include <functional>
#include <memory>

#include "base/error.h"
#include "lockdown/client.h"

namespace velkaro::inspect {

// Returns a new lockdown client in a session; callers build it with device::Open.
using Opener = std::function<Result<std::unique_ptr<lockdown::Client>>()>;

// An opener whose first call hands out `client` (when given) and forgets it, and whose later
// calls use `open`. The run that receives the client owns it from then on and closes it.
Opener Reuse(std::unique_ptr<lockdown::Client> client, Opener open);

}  // namespace velkaro::inspect
