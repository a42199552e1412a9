// FormatValue: the one text form of any raw device value, used by the raw-data appendix, the
// storage breakdown and the IORegistry dump summary.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "plistx/value.h"

namespace velkaro::inspect {

// Arrays and dictionaries longer than this many Unicode code points are cut.
inline constexpr std::size_t kContainerTextLimit = 4000;

std::string FormatValue(const plistx::Value& v);
// With `markIds`, the values inside containers under identifier keys are marked (id_mark.h).
std::string FormatValue(const plistx::Value& v, bool markIds);
// The value under `key` for a report: marked as a whole when the key names an identifier, else
// with the identifiers inside it marked.
std::string FormatMarked(std::string_view key, const plistx::Value& v);

// The text cut to its first `limit` code points followed by "…" when it is longer; never splits
// a character's bytes.
std::string cutText(std::string_view text, std::size_t limit);

}  // namespace velkaro::inspect
