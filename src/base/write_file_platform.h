// The two steps of writeFile that each system does its own way.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velkaro::platform {

enum class Readers { Everyone, OwnerOnly };

// Makes `temp`, which must not exist yet, with `bytes` in it, flushed to the disk and readable by
// `readers`: for everyone, with the permissions the user's umask (or the folder's access list)
// gives new files; for the owner only, mode 0600 (an ACL of the user alone on Windows). Empty on
// success, else the system's reason.
std::string writeNewFile(const std::filesystem::path& temp, std::string_view bytes,
                         Readers readers);
// Makes `path` as a new empty file, as writeNewFile makes `temp`: empty on success, none when
// something of that name is there already, else the system's reason.
std::optional<std::string> createNewFile(const std::filesystem::path& path);
// Puts `temp` in the place of `path` in one step, replacing a file there; empty on success.
std::string replaceFile(const std::filesystem::path& temp, const std::filesystem::path& path);

}  // namespace velkaro::platform
