#include <cstdlib>

#include "base/environment.h"
#include "base/wide.h"

namespace velkaro {

std::optional<std::string> environmentValue(std::string_view name) {
  const wchar_t* v = ::_wgetenv(wideFromUtf8(name).c_str());
  if (!v) return std::nullopt;
  return utf8FromWide(v);
}

}  // namespace velkaro
