// Small operations on BCP 47 language tags used to build a lookup's fallback chain.
// Internal to the catalogue.
#pragma once

#include <string>
#include <string_view>

namespace velkaro::locales {

// The tag without extension and private-use subtags (everything from the first one-letter
// subtag on), with "_" read as "-": de-CH-u-co-phonebk gives de-CH.
std::string withoutExtensions(std::string_view tag);

// The tag less its last subtag: de-CH gives de, de gives "".
std::string parentTag(std::string_view tag);

// Tags compare without regard to letter case (zh-hans is zh-Hans).
bool sameTag(std::string_view a, std::string_view b);

// True when ICU reads the whole text as a well-formed BCP 47 tag.
bool isLanguageTag(std::string_view tag);

}  // namespace velkaro::locales
