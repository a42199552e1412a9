// Standard output and error for the command-line modes.
#pragma once

#include <string>

namespace velkaro::cli {

// On Windows the program is windowed: it has no console of its own, so that none flashes up when
// the window is started from Explorer. A command-line mode typed into cmd.exe or PowerShell
// attaches to that console and writes there in UTF-8; redirected or piped output is left as it
// is, in binary mode, so the bytes are the same as on Linux (one "\n" per line). Does nothing
// elsewhere. Call before the first output.
void useParentConsole();

// Shows a message where the user sees it when standard error leads nowhere: a program started
// from Explorer has neither a console nor a redirection (Windows: a message box). Gives false
// when it did not, and the caller writes to standard error as usual.
bool showOutsideConsole(const std::string& text);

}  // namespace velkaro::cli
