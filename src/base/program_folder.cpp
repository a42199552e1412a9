/*
 * Picks the first candidate path that exists, after joining it to the base and normalising it as
 * text: "/opt/bin" with "../share" becomes "/opt/share".
 */
#include "base/program_folder.h"

#include <system_error>

namespace velkaro {

std::filesystem::path firstExisting(const std::filesystem::path& base,
                                    std::initializer_list<std::filesystem::path> candidates) {
  for (const auto& candidate : candidates) {
    std::error_code ec;
    auto path = (base / candidate).lexically_normal();
    // With an error_code, a path that cannot be examined counts as absent instead of throwing.
    if (std::filesystem::exists(path, ec)) return path;
  }
  return candidates.size() == 0 ? base : (base / *candidates.begin()).lexically_normal();
}

}  // namespace velkaro
