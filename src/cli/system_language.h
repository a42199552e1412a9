// The user's language from LC_ALL, LC_MESSAGES and LANG, as BCP 47 tags in preference order.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkaro::cli {

using EnvLookup = std::function<std::optional<std::string>(std::string_view)>;

// The wanted tags: each variable's value up to the first ".", skipped when empty, "C" or
// "POSIX", with "_" turned into "-" (de_DE.UTF-8 gives de-DE).
std::vector<std::string> wantedLanguages(const EnvLookup& env);

// The process environment.
EnvLookup processEnv();

}  // namespace velkaro::cli
