// writeFile: the one way the program writes a file a user keeps (reports, exports, dumps). The
// file appears whole or not at all, and an older file of that name stays until the new one is
// complete.
#pragma once

#include <filesystem>
#include <string_view>

#include "base/error.h"

namespace velkaro {

// Writes `bytes` to a new file beside `path`, flushes it to the disk and renames it over `path`,
// with the permissions new files get from the user's umask (0666 less it). On failure nothing
// new is left.
Result<void> writeFile(const std::filesystem::path& path, std::string_view bytes);

// The same for a secret: the file is made readable and writable by its owner only (mode 0600, an
// ACL of the user alone on Windows) before a byte goes in, never opened up and closed again.
Result<void> writePrivateFile(const std::filesystem::path& path, std::string_view bytes);
// Makes `path` as a new, empty file, only if nothing of that name is there (O_EXCL, CREATE_NEW):
// false when something is, and then nothing is changed. How a name is claimed against other
// programs and other runs at the same moment.
Result<bool> createNewFile(const std::filesystem::path& path);

}  // namespace velkaro
