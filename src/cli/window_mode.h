// The window mode: loads the window library (beside the program in the build folder, in the
// program's private library folder once installed) and hands it the main thread. Only this mode
// loads it, so the command-line modes never map the GUI toolkit.
#pragma once

#include <filesystem>
#include <string>

#include "cli/run.h"

namespace velkaro::cli {

// The window library for a program in `programFolder`: beside it when there, else in the private
// library folder of the installed layout.
std::filesystem::path windowLibrary(const std::filesystem::path& programFolder);

// Runs the window until it closes; gives the exit status. An error is one log line on io.err.
int runWindow(const std::string& lang, const Io& io);

}  // namespace velkaro::cli
