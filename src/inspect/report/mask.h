// Masking of identifiers: the window's pages and the report forms handed out pass every text that
// may hold a serial number, IMEI, UDID or network address through one mask function while
// identifiers are hidden.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "inspect/analysis/report.h"

namespace velkaro::inspect {

using Mask = std::function<std::string(std::string_view)>;

// The masked form of one identifier: a six-part hardware address hides its fourth group
// (aa:bb:cc:**:ee:ff); a longer text keeps its first and last three characters around "***";
// a shorter one becomes as many "*" as it has characters.
std::string maskID(std::string_view id);

// The mask function for a list of identifiers: with `hideIDs` off it returns its text unchanged;
// on, it replaces in one pass from left to right, without overlaps, every occurrence of any
// identifier by its masked form, the identifier earlier in the list winning at the same place.
Mask masker(bool hideIDs, std::vector<std::string> identifiers);

// What hiding identifiers hides in a report: its own identifiers, the battery's serial number
// and the serial numbers of the parts compared with the factory record, a serial cut at "+" also
// in its short form.
std::vector<std::string> hiddenIdentifiers(const Report& report);

// The mask function over hiddenIdentifiers.
Mask masker(bool hideIDs, const Report& report);

}  // namespace velkaro::inspect
