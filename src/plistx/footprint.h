// Footprint: about how many bytes a decoded value keeps in memory, so that the host can bound
// what it keeps of a device's answers.
#pragma once

#include <cstddef>

#include "plistx/value.h"

namespace velkaro::plistx {

// The bytes of every string, key and data value, plus a fixed cost for each node.
std::size_t Footprint(const Value& v);
std::size_t Footprint(const Dictionary& d);

}  // namespace velkaro::plistx
