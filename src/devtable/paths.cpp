/*
 * Builds the candidate list afresh from the environment on each call. A place whose variable is
 * unset or empty is left out, so the list holds one to three paths and is never empty.
 */
#include "devtable/paths.h"

#include "base/environment.h"
#include "base/file_name.h"

namespace velkaro::devtable {
namespace {

std::string homeFolder() {
#ifdef _WIN32
  return environmentValue("USERPROFILE").value_or("");
#else
  return environmentValue("HOME").value_or("");
#endif
}

}  // namespace

std::vector<std::filesystem::path> Paths() {
  namespace fs = std::filesystem;
  std::vector<fs::path> paths;
  if (std::string file = environmentValue("VELKARO_DEVICES_TABLE").value_or(""); !file.empty())
    paths.push_back(pathFromUtf8(file));
  if (std::string home = homeFolder(); !home.empty())
    paths.push_back(pathFromUtf8(home) / "Downloads" / "3uToolsDownloads" / "cache" /
                    "devices_table" / "devices_table.txt");
  // Relative, so the working directory at the time of opening decides where it leads.
  paths.push_back(fs::path("devices_table") / "devices_table.txt");
  return paths;
}

}  // namespace velkaro::devtable
