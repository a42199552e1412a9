#include "base/safe_name.h"

namespace velkaro {

std::string safeNamePart(std::string_view id) {
  std::string out;
  for (char c : id.substr(0, kSafeNameLimit)) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_';
    out += plain ? c : '_';
  }
  return out;
}

}  // namespace velkaro
