// Loading the window library: the one step of the window mode that differs between systems
// (dlopen on POSIX, LoadLibraryW on Windows).
#pragma once

#include <filesystem>
#include <string>

#include "usbmux/settings.h"

namespace velkaro::cli {

// The library's entry point, `velkaro_gui_run`.
using WindowEntry = int (*)(const char* lang, const usbmux::Settings* mux, char* error,
                            unsigned long size);

// The library's file name on this system.
extern const char* const kWindowLibrary;

// Loads the library at `path` for the rest of the process and finds its entry point; on failure
// gives nullptr and the reason in `error`.
WindowEntry loadWindowEntry(const std::filesystem::path& path, std::string& error);

// Windows: the console twin (velkaro-cli.exe) cannot host the window, so it starts velkaro.exe
// beside it in `lang` and gives true (with the reason in `error` when it could not); false when
// this program hosts the window itself.
bool handWindowToTwin(const std::string& lang, std::string& error);

}  // namespace velkaro::cli
