// The device table compiled into the program, used when no table file is found or usable.
// It is parsed from its JSON text by the same Parse as a file, once, on first use.
#pragma once

#include <string_view>

#include "devtable/table.h"

namespace velkaro::devtable {

inline constexpr std::string_view kBuiltinVersion = "2026.10.23.01";

const Table& Builtin();

// The JSON text the built-in table is made from.
std::string_view BuiltinJson();

}  // namespace velkaro::devtable
