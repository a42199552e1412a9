// File names given as UTF-8 text (flags, environment, joined strings). On Windows a narrow path
// would be read in the ANSI code page, which cannot hold every user's folder name ("张伟").
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace velkaro {

std::filesystem::path pathFromUtf8(std::string_view name);
// The name as UTF-8, for messages.
std::string utf8Name(const std::filesystem::path& path);
// std::fopen with the full name: on Windows through the wide name, as a narrow one would lose
// characters outside the code page.
std::FILE* openFile(const std::filesystem::path& path, const char* mode);

}  // namespace velkaro
