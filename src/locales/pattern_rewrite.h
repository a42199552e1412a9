// Prepares a catalogue message's ICU MessageFormat text for formatting. Internal.
// The files keep the texts as written; the forms that ICU would format differently from what
// the program promises are rewritten here, once, when a message is first used.
#pragma once

#include <unicode/unistr.h>

#include <optional>
#include <string>
#include <vector>

namespace velkaro::locales {

struct PreparedPattern {
  icu::UnicodeString text;
  // Names of the arguments that take a number (number, plural and other typed arguments).
  std::vector<std::string> numberArgs;
  // Whether the message has any argument at all; one without always formats the same.
  bool hasArgs = false;
};

// Parses the pattern and rewrites it:
// - number skeletons round half up (ICU rounds half to even by default: 87.25 would give 87.2);
// - "#" in a plural branch becomes an explicit number argument, which is formatted with the
//   message's number symbols rather than those of the plural rules' language;
// - the arguments named in `asText` print as text: a number argument as the bare placeholder,
//   a plural as its "other" branch with "#" standing for the text.
// Gives nothing when the pattern is not valid MessageFormat syntax.
std::optional<PreparedPattern> preparePattern(const icu::UnicodeString& pattern,
                                              const std::vector<std::string>& asText = {});

}  // namespace velkaro::locales
