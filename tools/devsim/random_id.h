// Random identifiers and bytes the simulated service and phones hand out (BUID, session IDs,
// escrow bags). Not for secrets: nothing here protects anything.
#pragma once

#include <cstddef>
#include <string>

#include "base/bytes.h"

namespace velkaro::devsim {

// An upper-case version 4 UUID text, e.g. "3F2A9C1E-5B7D-4E08-9A61-0C4D2B8E7F13".
std::string newUuid();

Bytes randomBytes(std::size_t n);

}  // namespace velkaro::devsim
