// The program's message catalogue, built from the files compiled into the program.
// Load it once at start-up; every other function may then be called from any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "locales/arg.h"
#include "locales/join.h"
#include "locales/match.h"
#include "locales/messages.h"

namespace velkaro::locales {

// Creates the catalogue; fails only in a broken build (no en.json, a file name that is no
// language tag). Later calls return the first call's result.
Result<void> Load();

// The key's text in `lang` (empty: English), formatted with the arguments. Loads the catalogue
// on first use when Load was not called; gives the key itself when it cannot be loaded.
std::string Format(std::string_view lang, std::string_view key, const Args& args = {});

// The catalogue's languages: en, then the others in byte order (de, zh-Hans).
const std::vector<std::string>& Languages();

// The interface language for the preferred tags: the catalogue language Match picks, or English
// when none matches, since the texts are English then and the language must say so too.
std::string ChooseLanguage(const std::vector<std::string>& preferred);

}  // namespace velkaro::locales
