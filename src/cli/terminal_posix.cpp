#include <sys/ioctl.h>
#include <unistd.h>

#include "cli/terminal.h"

namespace velkaro::cli {

bool isTerminal(std::FILE* f) { return ::isatty(::fileno(f)) == 1; }

std::size_t terminalColumns(std::FILE* f) {
  winsize size{};
  if (::ioctl(::fileno(f), TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return 80;
  return size.ws_col;
}

}  // namespace velkaro::cli
