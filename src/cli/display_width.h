// How many terminal columns a text takes, so that tables and the live progress block line up
// and fit the terminal when they hold Chinese names or texts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velkaro::cli {

// Wide and full-width characters (CJK) take two columns, combining marks and format characters
// none, everything else one. Bytes that are not valid UTF-8 take one column each.
std::size_t displayWidth(std::string_view utf8);

// `utf8` cut after as many whole characters as fit in `columns`.
std::string fitColumns(std::string_view utf8, std::size_t columns);

// `utf8` followed by blanks up to `columns` (nothing added when it is as wide or wider).
std::string padColumns(std::string_view utf8, std::size_t columns);

}  // namespace velkaro::cli
