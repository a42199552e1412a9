#include <io.h>
#include <windows.h>

#include "cli/terminal.h"

namespace velkaro::cli {
namespace {

HANDLE consoleOf(std::FILE* f) { return reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(f))); }

}  // namespace

// A console counts as a terminal only when it takes the escape sequences the live block redraws
// with; older consoles then get the plain lines.
bool isTerminal(std::FILE* f) {
  if (::_isatty(::_fileno(f)) == 0) return false;
  HANDLE h = consoleOf(f);
  DWORD mode = 0;
  if (!GetConsoleMode(h, &mode)) return false;
  return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 ||
         SetConsoleMode(h, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

std::size_t terminalColumns(std::FILE* f) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(consoleOf(f), &info)) return 80;
  return static_cast<std::size_t>(info.srWindow.Right - info.srWindow.Left + 1);
}

std::size_t terminalRows(std::FILE* f) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(consoleOf(f), &info)) return 24;
  return static_cast<std::size_t>(info.srWindow.Bottom - info.srWindow.Top + 1);
}

}  // namespace velkaro::cli
