// The panic logs one inspection found that the one before it did not: a phone that has panicked
// again since it was last looked at. Keyed by the logs' file names, never by their words.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "history/compare.h"

namespace velkaro::history {

// The file names of the panic logs in a report JSON's "Panics" groups; none when the report
// predates them (no "Panics" member), so that no log counts as new against such a report.
template <typename Json>
std::optional<std::vector<std::string>> panicFilesOf(const Json& doc) {
  auto panics = doc.find("Panics");
  if (panics == doc.end()) return std::nullopt;
  std::vector<std::string> files;
  if (!panics->is_array()) return files;
  for (const auto& g : *panics) {
    auto list = g.find("Files");
    if (list == g.end() || !list->is_array()) continue;
    for (const auto& f : *list)
      if (f.is_string()) files.push_back(f.template get<std::string>());
  }
  return files;
}

// A change with the number of new logs as its newer value, or none.
std::optional<Change> newPanicLogs(const std::optional<std::vector<std::string>>& older,
                                   const std::optional<std::vector<std::string>>& newer);

}  // namespace velkaro::history
