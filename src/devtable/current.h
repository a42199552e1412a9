// The process-wide device table: chosen once at start-up, before any reader exists, then only
// read, from any thread, without locking.
#pragma once

#include "devtable/table.h"

namespace velkaro::devtable {

// Makes `table` the process-wide table. Call once, at start-up, before any other thread runs.
void SetCurrent(Table table);

// The table set by SetCurrent, or the built-in table when none was set.
const Table& Current();

}  // namespace velkaro::devtable
