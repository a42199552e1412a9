// What the simulator's process needs from the system: stopping on Ctrl-C or a kill, and a
// temporary folder for pair records.
#pragma once

#include <filesystem>
#include <string_view>

#include "base/error.h"

namespace velkaro::devsim {

// Call before any thread starts (POSIX: the stop signals are blocked, so only the waiter gets
// them). Then waitForStop() blocks until SIGINT or SIGTERM (Windows: Ctrl-C, Ctrl-Break or the
// console closing).
void prepareStop();
void waitForStop();

// A new empty folder named prefix plus a unique ending, in the system's temporary folder.
Result<std::filesystem::path> makeTemporaryFolder(std::string_view prefix);

}  // namespace velkaro::devsim
