// The two steps of writeFile that each system does its own way.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace velkaro::platform {

enum class Readers { Everyone, OwnerOnly };

// Makes `temp`, which must not exist yet, with `bytes` in it, flushed to the disk and readable by
// `readers`; empty on success, else the system's reason.
std::string writeNewFile(const std::filesystem::path& temp, std::string_view bytes,
                         Readers readers);
// Puts `temp` in the place of `path` in one step, replacing a file there; empty on success.
std::string replaceFile(const std::filesystem::path& temp, const std::filesystem::path& path);

}  // namespace velkaro::platform
