// The sales regions that the region code of a model number stands for (the "CH" of "CH/A").
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "locales/messages.h"

namespace velkaro::inspect {

// The message that names a region, as a function of the language's messages.
using RegionMessage = std::string (locales::Messages::*)() const;

// Region code (upper case) to the message naming its region.
const std::map<std::string, RegionMessage, std::less<>>& RegionTable();

// The region's name in `lang` for a region text such as " ch/a ": the code is the text trimmed,
// cut before its first "/" and upper-cased. None when the table does not know the code.
std::optional<std::string> RegionName(std::string_view region, std::string_view lang);

}  // namespace velkaro::inspect
