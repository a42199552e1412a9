// Collect and CollectInfo: the collection runs that read one device into a RawData, stage by
// stage over one lockdown connection that is reopened when the device drops it.
#pragma once

#include <functional>

#include "base/error.h"
#include "inspect/collect/opener.h"
#include "inspect/record/raw_data.h"
#include "inspect/record/step.h"

namespace velkaro::inspect {

// Called on the run's thread with each stage (StepDeviceInfo to StepProfiles) just before it
// starts.
using Progress = std::function<void(Step)>;

// The full run. Fails only when the device's root values cannot be read, with a StepError for
// StepDeviceInfo; every other failure is kept in the record.
Result<RawData> Collect(const Opener& open, const Progress& progress);

// The short run for the overview: lockdown values and domains, the battery registry and the
// storage part. Fails like Collect.
Result<RawData> CollectInfo(const Opener& open);

}  // namespace velkaro::inspect
