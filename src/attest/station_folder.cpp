#include "attest/station_folder.h"

#include "base/file_name.h"

namespace velkaro::attest {

Result<std::filesystem::path> stationFolder(const history::Env& env) {
  if (auto chosen = env("VELKARO_STATION"); chosen && !chosen->empty())
    return pathFromUtf8(*chosen);
  return history::dataFolder(env);
}

}  // namespace velkaro::attest
