// The lockdown stage of the collection runs: the only read whose failure fails the run.
#pragma once

#include "inspect/collect/session.h"
#include "inspect/record/raw_data.h"

namespace velkaro::inspect {

// Root values (completed key by key) and the domains. Fails with a StepDeviceInfo error when
// the root dictionary cannot be read.
Result<void> readLockdown(Session& session, RawData& record);

}  // namespace velkaro::inspect
