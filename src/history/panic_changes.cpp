#include "history/panic_changes.h"

#include <algorithm>
#include <set>

namespace velkaro::history {

std::optional<Change> newPanicLogs(const std::optional<std::vector<std::string>>& older,
                                   const std::optional<std::vector<std::string>>& newer) {
  if (!older || !newer) return std::nullopt;
  const std::set<std::string> before(older->begin(), older->end());
  const auto added = std::count_if(newer->begin(), newer->end(),
                                   [&](const std::string& f) { return !before.contains(f); });
  if (added == 0) return std::nullopt;
  return Change{What::PanicLogs, {}, {}, std::to_string(added)};
}

}  // namespace velkaro::history
