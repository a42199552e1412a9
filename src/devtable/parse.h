// Reading a device-table file: one JSON object whose member names match without regard to case.
// Any value of the wrong JSON type makes the whole file invalid; a file never half-loads.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/error.h"
#include "devtable/table.h"

namespace velkaro::devtable {

// Files above this are refused unread: real tables are a few hundred KiB, and a huge file
// would only stall start-up.
inline constexpr std::size_t kMaxTableBytes = 8u << 20;

Result<Table> Parse(std::string_view bytes);

}  // namespace velkaro::devtable
