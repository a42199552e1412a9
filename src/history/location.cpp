#include "history/location.h"

#include "base/file_name.h"
#include "history/connection_setting.h"

namespace velkaro::history {

Result<Location> historyLocation(const Env& env) {
  const std::string chosen = env("VELKARO_HISTORY").value_or("");
  if (chosen == "off") return Location{.kind = Location::Kind::Off};
  // libpq's key=value form is a server too, never a file name (that would put the password in
  // a file's name in the current folder).
  if (isConnectionSetting(chosen)) return Location{.kind = Location::Kind::Postgres, .url = chosen};
  if (!chosen.empty()) return Location{.kind = Location::Kind::File, .file = pathFromUtf8(chosen)};
  VK_ASSIGN_OR_RETURN(std::filesystem::path folder, dataFolder(env));
  return Location{.kind = Location::Kind::File, .file = folder / "history.sqlite3"};
}

}  // namespace velkaro::history
