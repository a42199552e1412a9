// The command line after the program name, as UTF-8.
#pragma once

#include <string>
#include <vector>

namespace velkaro {

// On Windows main() receives its arguments in the ANSI code page, which loses a path such as
// C:\Users\张伟\dump.plist; the wide command line of the process is read there instead.
std::vector<std::string> programArguments(int argc, char** argv);

}  // namespace velkaro
