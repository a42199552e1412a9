// writeFile: the one way the program writes a file a user keeps (reports, exports, dumps). The
// file appears whole or not at all, and an older file of that name stays until the new one is
// complete.
#pragma once

#include <filesystem>
#include <string_view>

#include "base/error.h"

namespace velkaro {

// Writes `bytes` to a new file beside `path`, flushes it to the disk and renames it over `path`,
// with permissions rw-r--r-- where the file system has them. On failure nothing new is left.
Result<void> writeFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace velkaro
