// Where the station keeps its key, name and trusted keys: the folder VELKARO_STATION names (as
// VELKARO_HISTORY names the history), else the data folder beside the history.
#pragma once

#include <filesystem>

#include "base/error.h"
#include "history/location.h"

namespace velkaro::attest {

Result<std::filesystem::path> stationFolder(const history::Env& env);

}  // namespace velkaro::attest
