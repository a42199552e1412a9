// The one place where signing takes masked forms from the masking of the report forms, so that
// an attested masked value is always the one the masked page shows.
#pragma once

#include <string>
#include <string_view>

#include "inspect/report/mask.h"

namespace velkaro::attest {

// The mask function of a report's texts: their marked identifiers in full, or masked.
inspect::Mask identifierMask(bool masked);

// A plain identifier of the report's summary as the report shows it.
std::string shownIdentifier(inspect::IdKind kind, std::string_view value, bool masked);

}  // namespace velkaro::attest
