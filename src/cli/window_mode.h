// The window mode: loads the window library that sits beside the program and hands it the main
// thread. Only this mode loads it, so the command-line modes never map the GUI toolkit.
#pragma once

#include <string>

#include "cli/run.h"

namespace velkaro::cli {

// The library's file name, looked for in the program's own folder.
inline constexpr const char* kWindowLibrary = "libvelkaro_gui.so";

// Runs the window until it closes; gives the exit status. An error is one log line on io.err.
int runWindow(const std::string& lang, const Io& io);

}  // namespace velkaro::cli
