// Identifiers: the texts in a report that identify one device (UDID, serials, IMEIs, addresses),
// which the report view blanks when the user hides identifiers.
#pragma once

#include <string>
#include <vector>

#include "inspect/analysis/report.h"
#include "inspect/record/raw_data.h"

namespace velkaro::inspect {

// Each text once, in the order first met: the UDID, the summary's serial and IMEI, the
// identifier keys of the lockdown raw group, then the readings of checks marked as identifiers.
std::vector<std::string> Identifiers(const Report& r);

// The same from a record before its report exists: the UDID and the lockdown values that
// identify the device.
std::vector<std::string> Identifiers(const RawData& raw);

}  // namespace velkaro::inspect
