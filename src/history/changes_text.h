// The words of a comparison: one line per change in the reader's language, the same for the
// command line and the window, and the comparison as JSON.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "history/compare.h"
#include "history/inspection.h"

namespace velkaro::history {

// "Battery serial number: F5D9392E1LPL5V1AX → F5D6071M2HZQ1W7AD".
std::string changeText(const Change& change, std::string_view lang);
// Whether the change is a finding of its own (the phone's identity changed).
bool isFinding(const Change& change);

// An inspection's time as the reports write it (local time, 2024-03-17 14:05:09).
std::string inspectionTime(const Inspection& inspection);

// The text -compare prints: the heading naming the older inspection, then one line per change.
std::string changesText(const Inspection& older, const std::vector<Change>& changes,
                        std::string_view lang);
// The same as one JSON document: the two inspections and the changes with their texts.
Result<std::string> changesJSON(const Inspection& older, const Inspection& newer,
                                const std::vector<Change>& changes, std::string_view lang);

}  // namespace velkaro::history
