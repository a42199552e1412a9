// Where the running program's executable lives, so it can find the files installed beside it
// (its window library, its data) without environment variables.
#pragma once

#include <filesystem>
#include <initializer_list>

namespace velkaro {

// The folder of the running executable; the working folder when the system does not say.
std::filesystem::path programFolder();

// The first of `candidates` (each relative to `base`, or absolute) that exists; the first
// candidate when none does, so that the caller's error names the primary place.
std::filesystem::path firstExisting(const std::filesystem::path& base,
                                    std::initializer_list<std::filesystem::path> candidates);

}  // namespace velkaro
