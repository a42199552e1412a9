/*
 * Ignores main()'s arguments and splits the process's wide command line instead; a failed split
 * gives an empty list.
 */
#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include "base/program_arguments.h"
#include "base/wide.h"

namespace velkaro {

std::vector<std::string> programArguments(int, char**) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 1; wide && i < count; ++i) args.push_back(utf8FromWide(wide[i]));
  // The array and its strings are one block, so a single LocalFree releases them.
  if (wide) ::LocalFree(wide);
  return args;
}

}  // namespace velkaro
