// Standard output and error for the command-line modes.
#pragma once

namespace velkaro::cli {

// On Windows the program is windowed: it has no console of its own, so that none flashes up when
// the window is started from Explorer. A command-line mode typed into cmd.exe or PowerShell
// attaches to that console and writes there in UTF-8; redirected or piped output is left as it
// is, in binary mode, so the bytes are the same as on Linux (one "\n" per line). Does nothing
// elsewhere. Call before the first output.
void useParentConsole();

}  // namespace velkaro::cli
