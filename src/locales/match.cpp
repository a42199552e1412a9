#include "locales/match.h"

#include <unicode/localematcher.h>
#include <unicode/locid.h>

namespace velkaro::locales {

std::string Match(const std::vector<std::string>& preferred,
                  const std::vector<std::string>& available) {
  std::vector<icu::Locale> desired;
  for (const std::string& tag : preferred) {
    if (tag.empty()) continue;
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(tag, status);
    if (U_SUCCESS(status) && !locale.isBogus()) desired.push_back(locale);
  }
  if (desired.empty()) return {};

  // Only parseable available tags take part; remember where each came from.
  icu::LocaleMatcher::Builder builder;
  std::vector<size_t> origin;
  for (size_t i = 0; i < available.size(); ++i) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(available[i], status);
    if (U_FAILURE(status) || locale.isBogus()) continue;
    builder.addSupportedLocale(locale);
    origin.push_back(i);
  }
  // Without a default, a distant match (zh-TW for zh-Hans, fr for en) yields no index at all.
  builder.setNoDefaultLocale();
  UErrorCode status = U_ZERO_ERROR;
  icu::LocaleMatcher matcher = builder.build(status);
  if (U_FAILURE(status)) return {};

  icu::Locale::RangeIterator<std::vector<icu::Locale>::const_iterator> it(desired.cbegin(),
                                                                          desired.cend());
  icu::LocaleMatcher::Result result = matcher.getBestMatchResult(it, status);
  int32_t index = result.getSupportedIndex();
  if (U_FAILURE(status) || index < 0 || static_cast<size_t>(index) >= origin.size()) return {};
  return available[origin[static_cast<size_t>(index)]];
}

}  // namespace velkaro::locales
