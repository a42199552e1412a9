#include "base/file_name.h"
#include "history/location.h"

namespace velkaro::history {

Result<std::filesystem::path> dataFolder(const Env& env) {
  if (auto local = env("LOCALAPPDATA"); local && !local->empty())
    return pathFromUtf8(*local) / "Velkaro";
  return fail("history: LOCALAPPDATA is not set");
}

}  // namespace velkaro::history
