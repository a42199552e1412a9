/*
 * Turns the locale variables into language tags, keeping the order in which they are read. The
 * environment comes in as a function, so a caller can supply its own.
 */
#include "cli/system_language.h"

#include <algorithm>

#include "base/environment.h"

namespace velkaro::cli {

std::vector<std::string> wantedLanguages(const EnvLookup& env) {
  std::vector<std::string> tags;
  for (std::string_view var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::string value = env(var).value_or("");
    // Cut before the comparison, so "C.UTF-8" is skipped just like "C".
    value = value.substr(0, value.find('.'));
    if (value.empty() || value == "C" || value == "POSIX") continue;
    std::ranges::replace(value, '_', '-');
    tags.push_back(std::move(value));
  }
  return tags;
}

EnvLookup processEnv() {
  return [](std::string_view name) { return environmentValue(name); };
}

}  // namespace velkaro::cli
