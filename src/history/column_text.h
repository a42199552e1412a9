// The texts a row's columns keep, as the same bytes in every store: PostgreSQL's text holds no
// NUL byte and no invalid UTF-8 (it cut a name at a NUL, and refused the whole row for a byte that
// is no UTF-8, where SQLite kept both), so each such byte is U+FFFD in both stores, and one
// search finds the same rows in either.
#pragma once

#include <string>
#include <string_view>

#include "history/inspection.h"

namespace velkaro::history {

std::string columnText(std::string_view s);
// The filter as the columns it is compared with hold it.
Filter columnFilter(const Filter& filter);

}  // namespace velkaro::history
