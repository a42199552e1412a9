// A stored inspection as a list shows it: its columns, and its first issue's words in each
// language its document keeps, read once with the row so that the list follows a change of
// language without reading the history again.
#pragma once

#include <map>
#include <string>

#include "history/inspection.h"

namespace velkaro::history {

struct Listed {
  Inspection row;  // without its report
  // By language tag; none for a row from before they were kept. Identifiers unmarked, as in the
  // row's first_issue column.
  std::map<std::string, std::string, std::less<>> firstIssue;
};

// The row, its document read (within the stored JSON's bounds) and let go. A document that does
// not read leaves the row its column, as a row from before.
Listed listed(Inspection row);

}  // namespace velkaro::history
