// Identifier marks for reports stored before reports kept them: the marks are derived when the
// row is read, from the raw keys and the fields that hold identifiers, so an earlier inspection
// masks as a new one does.
#pragma once

#include <string>
#include <string_view>

#include "history/inspection.h"
#include "inspect/analysis/report.h"

namespace velkaro::history {

// Marks, in a report read from a row without marks: each raw item under an identifier key and
// each section field equal to an identifier whole; inside every other text (checks, sections,
// notes) each identifier of seven characters or more where it occurs. Shorter identifiers are
// marked only where they stand whole, since words of the report ("On", "Fail") could equal them.
void deriveMarks(inspect::Report& r);

// A row's own text (its first issue) with the row's identifiers (UDID, serial, IMEIs) marked
// where they occur, by the same rule.
std::string markedRowText(const Inspection& row, std::string_view text);

}  // namespace velkaro::history
