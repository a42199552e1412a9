// Where a device-table file is looked for, in order: the variable VELKARO_DEVICES_TABLE, the
// download cache of the vendor tool that keeps this format, then a folder beside the program's
// working directory.
#pragma once

#include <filesystem>
#include <vector>

namespace velkaro::devtable {

std::vector<std::filesystem::path> Paths();

}  // namespace velkaro::devtable
