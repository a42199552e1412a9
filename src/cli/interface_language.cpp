#include "cli/interface_language.h"

namespace velkaro::cli {

std::vector<std::string> systemLanguages(const EnvLookup& env,
                                         const std::vector<std::string>& interface) {
  for (std::string_view var : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (env(var)) return wantedLanguages(env);
  return interface;
}

}  // namespace velkaro::cli
