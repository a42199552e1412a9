// Reading a reference-table file whole, up to a size limit, telling a missing file from one that
// could not be read: the one way every table the program can replace is read from disk.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "base/error.h"

namespace velkaro::devtable {

enum class FileRead { Ok, Missing, Failed };

// Reads at most one byte past `limit`, so a huge file costs no more than the limit; on Failed,
// `err` says why.
FileRead readTableFile(const std::filesystem::path& path, std::size_t limit, std::string& bytes,
                       Error& err);

}  // namespace velkaro::devtable
