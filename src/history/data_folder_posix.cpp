#include "history/location.h"

namespace velkaro::history {

Result<std::filesystem::path> dataFolder(const Env& env) {
  // The XDG rules ignore a relative XDG_DATA_HOME: it would depend on the working folder.
  if (auto xdg = env("XDG_DATA_HOME"); xdg && !xdg->empty() && xdg->front() == '/')
    return std::filesystem::path(*xdg) / "velkaro";
  if (auto home = env("HOME"); home && !home->empty())
    return std::filesystem::path(*home) / ".local" / "share" / "velkaro";
  return fail("history: neither XDG_DATA_HOME nor HOME is set");
}

}  // namespace velkaro::history
