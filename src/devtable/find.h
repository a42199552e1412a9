// Finding and reading the device-table file at the first place that has one.
// A missing file is no error; anything else that goes wrong ends the search with that error.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/error.h"
#include "devtable/table.h"

namespace velkaro::devtable {

struct Found {
  std::optional<Table> table;  // none when no file exists or the file was unusable
  std::string path;            // the file that ended the search; empty when none exists
  std::optional<Error> error;  // why the file at `path` was unusable
};

// Searches Paths().
Found Find();
// Searches the given paths in order.
Found Find(const std::vector<std::filesystem::path>& paths);

}  // namespace velkaro::devtable
