// The user's interface languages as the system keeps them outside the environment.
#pragma once

#include <string>
#include <vector>

#include "cli/system_language.h"

namespace velkaro::cli {

// Windows: the user's preferred UI languages, best first, as BCP 47 tags ("de-DE"). Other
// systems have only the environment variables: empty there.
std::vector<std::string> interfaceLanguages();

// The wanted tags of wantedLanguages when any of LC_ALL, LC_MESSAGES and LANG is set (they win,
// as on POSIX); otherwise the system's interface languages, the normal case on Windows.
std::vector<std::string> systemLanguages(const EnvLookup& env,
                                         const std::vector<std::string>& interface);

}  // namespace velkaro::cli
