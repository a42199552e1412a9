// WriteFile: the dump's two files are replaced whole and readable by everyone (rw-r--r--).
#pragma once

#include <filesystem>

#include "base/bytes.h"
#include "base/error.h"

namespace velkaro::probe {

// Creates or truncates the file and sets rw-r--r-- whatever the umask or an older file's mode.
::velkaro::Result<void> WriteFile(const std::filesystem::path& path, ByteView bytes);

}  // namespace velkaro::probe
