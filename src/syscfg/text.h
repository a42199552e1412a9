// Text: the printable form of a factory value (serial numbers, model, region), or nothing for
// binary values such as addresses and colours, which their readers decode themselves.
#pragma once

#include <optional>
#include <string>

#include "base/bytes.h"

namespace velkaro::syscfg {

// The value without its trailing NUL bytes when what remains is non-empty printable ASCII.
std::optional<std::string> Text(ByteView value);

}  // namespace velkaro::syscfg
