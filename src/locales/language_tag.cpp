#include "locales/language_tag.h"

#include <unicode/locid.h>

#include <algorithm>
#include <cctype>

#include "base/ascii.h"

namespace velkaro::locales {

std::string withoutExtensions(std::string_view tag) {
  std::string result;
  size_t start = 0;
  while (start <= tag.size()) {
    size_t end = tag.find_first_of("-_", start);
    if (end == std::string_view::npos) end = tag.size();
    std::string_view subtag = tag.substr(start, end - start);
    if (subtag.size() == 1) break;
    if (!subtag.empty()) {
      if (!result.empty()) result += '-';
      result += subtag;
    }
    start = end + 1;
  }
  return result;
}

std::string parentTag(std::string_view tag) {
  size_t cut = tag.rfind('-');
  return cut == std::string_view::npos ? std::string() : std::string(tag.substr(0, cut));
}

bool sameTag(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

bool isLanguageTag(std::string_view tag) {
  if (tag.empty()) return false;
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale locale =
      icu::Locale::forLanguageTag(icu::StringPiece(tag.data(), tag.size()), status);
  return U_SUCCESS(status) && !locale.isBogus();
}

}  // namespace velkaro::locales
