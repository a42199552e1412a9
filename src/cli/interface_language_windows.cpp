#include <windows.h>

#include "base/wide.h"
#include "cli/interface_language.h"

namespace velkaro::cli {

std::vector<std::string> interfaceLanguages() {
  ULONG count = 0;
  ULONG size = 0;
  if (!::GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) || size == 0)
    return {};
  std::wstring names(size, L'\0');
  if (!::GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &size)) return {};
  // A list of names, each ended by a NUL, the whole ended by a second NUL.
  std::vector<std::string> tags;
  for (std::size_t start = 0; start < names.size() && names[start] != L'\0';) {
    const std::size_t end = names.find(L'\0', start);
    tags.push_back(utf8FromWide(std::wstring_view(names).substr(start, end - start)));
    start = end + 1;
  }
  return tags;
}

}  // namespace velkaro::cli
