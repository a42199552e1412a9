/*
 * Answers the terminal questions through isatty and the window size ioctl.
 */
#include <sys/ioctl.h>
#include <unistd.h>

#include "cli/terminal.h"

namespace velkaro::cli {

bool isTerminal(std::FILE* f) { return ::isatty(::fileno(f)) == 1; }

namespace {

winsize sizeOf(std::FILE* f) {
  winsize size{};
  // A failed call gives a zeroed size, which the callers treat like a reported zero: 80 columns,
  // 24 rows.
  if (::ioctl(::fileno(f), TIOCGWINSZ, &size) != 0) return {};
  return size;
}

}  // namespace

std::size_t terminalColumns(std::FILE* f) {
  const winsize size = sizeOf(f);
  return size.ws_col == 0 ? 80 : size.ws_col;
}

std::size_t terminalRows(std::FILE* f) {
  const winsize size = sizeOf(f);
  return size.ws_row == 0 ? 24 : size.ws_row;
}

}  // namespace velkaro::cli
