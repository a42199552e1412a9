// Chooses a language from a list of available ones for a user's preferred BCP 47 tags.
// Only close matches count: de-CH gives de and zh-CN gives zh-Hans, but zh-TW and fr give nothing.
#pragma once

#include <string>
#include <vector>

namespace velkaro::locales {

// The available language that best matches the preferred tags (in order of preference), or the
// empty text when none matches closely or no preferred tag parses.
std::string Match(const std::vector<std::string>& preferred,
                  const std::vector<std::string>& available);

}  // namespace velkaro::locales
