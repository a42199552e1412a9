#include <cstdlib>

#include "base/environment.h"

namespace velkaro {

std::optional<std::string> environmentValue(std::string_view name) {
  const char* v = std::getenv(std::string(name).c_str());
  if (!v) return std::nullopt;
  return std::string(v);
}

}  // namespace velkaro
