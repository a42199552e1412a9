// Masking of identifiers: the report view passes every text that may hold a serial number, IMEI,
// UDID or network address through one mask function while identifiers are hidden.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "inspect/analysis/report.h"

namespace velkaro::gui::present {

using Mask = std::function<std::string(std::string_view)>;

// The masked form of one identifier: a six-part hardware address hides its fourth group
// (aa:bb:cc:**:ee:ff); a longer text keeps its first and last three characters around "***";
// a shorter one becomes as many "*" as it has characters.
std::string maskID(std::string_view id);

// The mask function for a list of identifiers: with `hideIDs` off it returns its text unchanged;
// on, it replaces in one pass from left to right, without overlaps, every occurrence of any
// identifier by its masked form, the identifier earlier in the list winning at the same place.
Mask masker(bool hideIDs, std::vector<std::string> identifiers);

// The same over the report's own identifiers.
Mask masker(bool hideIDs, const inspect::Report& report);

}  // namespace velkaro::gui::present
