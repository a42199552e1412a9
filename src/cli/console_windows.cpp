#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "base/wide.h"
#include "cli/console.h"

namespace velkaro::cli {
namespace {

// A handle the caller gave us: a redirection, a pipe or an inherited console.
bool provided(DWORD which) {
  HANDLE h = ::GetStdHandle(which);
  return h != nullptr && h != INVALID_HANDLE_VALUE && ::GetFileType(h) != FILE_TYPE_UNKNOWN;
}

UINT callersCodePage = 0;

// The console belongs to the caller's shell, which expects its own code page back.
void restoreCodePage() {
  if (callersCodePage != 0) ::SetConsoleOutputCP(callersCodePage);
}

}  // namespace

bool showOutsideConsole(const std::string& text) {
  if (provided(STD_ERROR_HANDLE)) return false;
  ::MessageBoxW(nullptr, wideFromUtf8(text).c_str(), L"Velkaro", MB_OK | MB_ICONINFORMATION);
  return true;
}

void useParentConsole() {
  static bool done = false;
  if (done) return;
  done = true;
  const bool outFree = !provided(STD_OUTPUT_HANDLE);
  const bool errFree = !provided(STD_ERROR_HANDLE);
  if ((outFree || errFree) && ::AttachConsole(ATTACH_PARENT_PROCESS)) {
    if (outFree) (void)std::freopen("CONOUT$", "w", stdout);
    if (errFree) (void)std::freopen("CONOUT$", "w", stderr);
    callersCodePage = ::GetConsoleOutputCP();
    // German umlauts and Chinese reach the console as the UTF-8 the program writes.
    ::SetConsoleOutputCP(CP_UTF8);
    std::atexit(restoreCodePage);
  }
  // Text mode would turn every "\n" into "\r\n".
  (void)::_setmode(::_fileno(stdout), _O_BINARY);
  (void)::_setmode(::_fileno(stderr), _O_BINARY);
}

}  // namespace velkaro::cli
