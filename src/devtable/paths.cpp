#include "devtable/paths.h"

#include <cstdlib>

namespace velkaro::devtable {
namespace {

const char* homeFolder() {
#ifdef _WIN32
  return std::getenv("USERPROFILE");
#else
  return std::getenv("HOME");
#endif
}

}  // namespace

std::vector<std::filesystem::path> Paths() {
  namespace fs = std::filesystem;
  std::vector<fs::path> paths;
  if (const char* file = std::getenv("VELKARO_DEVICES_TABLE"); file != nullptr && *file != '\0')
    paths.emplace_back(file);
  if (const char* home = homeFolder(); home != nullptr && *home != '\0')
    paths.push_back(fs::path(home) / "Downloads" / "3uToolsDownloads" / "cache" / "devices_table" /
                    "devices_table.txt");
  paths.push_back(fs::path("devices_table") / "devices_table.txt");
  return paths;
}

}  // namespace velkaro::devtable
