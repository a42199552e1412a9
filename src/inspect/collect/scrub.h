// scrub: removes subscriber identifiers and foreign account names from a record before it
// leaves a collection run, so a report can be shared without the seller's SIM or accounts.
#pragma once

#include "inspect/record/raw_data.h"

namespace velkaro::inspect {

// Drops phone numbers, ICCIDs and IMSIs at any depth of Root, every domain and Gestalt, and
// replaces every account name but "iCloud" in the data_sync domain by "(other)".
void scrub(RawData& record);

}  // namespace velkaro::inspect
