// The report models a stored inspection keeps: its whole report in each language the program
// speaks, written beside the JSON the command line printed, so that a stored inspection shows
// in any language exactly as it showed live, factory values and short titles included.
#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "inspect/analysis/report.h"

namespace velkaro::history {

// The languages a stored inspection is kept in.
inline constexpr std::array<std::string_view, 3> kStoredLanguages{"en", "de", "zh-Hans"};

// The stored document's member that holds the models.
inline constexpr const char* kViewsMember = "Views";

// The member's value: an object from language to model. A raw group whose items equal those of
// the same group of `printed` (the raw appendix the document already holds) names that group
// instead of repeating them, since the appendix is most of a report and, but for its source
// labels, the same in every language.
Result<std::string> viewsJSON(const std::vector<inspect::Report>& views,
                              const std::vector<inspect::RawGroup>& printed);

// The model in `lang` from a stored document; none when the document keeps no models (a row
// from before they were kept) or none in that language. Its time is `time`, the row's own. Text
// is kept as it was written: nothing in a string is looked into.
std::optional<inspect::Report> storedView(const nlohmann::json& doc, std::string_view lang,
                                          inspect::TimePoint time);

}  // namespace velkaro::history
