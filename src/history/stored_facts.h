// The facts a stored inspection keeps for comparisons: what the phone reported (serials,
// addresses, numbers, statuses) taken once at store time, with the words a reader sees in each
// language beside them, so that two inspections made in different languages compare equal when
// the phone did not change.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "history/compare.h"
#include "history/facts.h"

namespace velkaro::history {

// The stored document's member that holds them.
inline constexpr const char* kFactsMember = "Facts";

// The member's value from the facts of one inspection read in each stored language, English
// first: its keys and values come from the English ones, its words from each.
Result<std::string> factsJSON(const std::vector<Facts>& inEach);

// The facts of a stored document for a reader in `lang` (words in `lang`, or English when the
// document has none in it). A row from before facts were kept gives what factsOf reads.
Result<Facts> storedFacts(std::string_view reportJson, std::string_view lang);

// What changed between two stored documents, worded for `lang`. Two rows with kept facts are
// compared over those; a row without them is compared with the other's words in its own
// language, so that even then no translation reads as a change.
Result<std::vector<Change>> compareStored(std::string_view olderJson, std::string_view newerJson,
                                          std::string_view lang);

}  // namespace velkaro::history
