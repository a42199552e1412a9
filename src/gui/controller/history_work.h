// The window's work on the history, done on background threads: each call opens the store the
// environment names, does one thing and closes it again, so no connection is shared between
// threads and a store that comes back (a server restarted, a file repaired) is simply used. When
// `stop` is requested (the window closes), the statement running is ended and the call fails.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "base/error.h"
#include "gui/export/export_file.h"
#include "history/compare.h"
#include "history/inspection.h"
#include "history/listed_inspection.h"
#include "history/location.h"
#include "inspect/analysis/report.h"
#include "inspect/record/raw_data.h"

namespace velkaro::gui {

// What storing an inspection found: the stored row (without its report) and, when the phone had
// been inspected before, that inspection and what changed since.
struct Kept {
  history::Inspection stored;
  std::optional<history::Inspection> previous;
  // Worded in each stored language, so that the panel follows a later change of language.
  std::map<std::string, std::vector<history::Change>, std::less<>> changes;
};

// Where the environment keeps the history, or Off when it names no place.
history::Location::Kind historyKind(const history::Env& env);

// The phone's newest stored inspection, without its report; none when there is none or the
// history is off.
Result<std::optional<history::Inspection>> lastInspection(const history::Env& env,
                                                          const history::Filter& phone,
                                                          std::stop_token stop = {});

// Stores the report of `raw` and compares it with the phone's previous inspection. None when the
// history is off. An error only when the inspection was not stored: a previous report that
// cannot be read back costs the comparison, not the stored row. `signedJSON` is the report's
// JSON as the station signed it, whose signature the row keeps; empty keeps none.
Result<std::optional<Kept>> keepInspection(const history::Env& env, const inspect::RawData& raw,
                                           const inspect::Report& report,
                                           std::string_view signedJSON = {},
                                           std::stop_token stop = {});

// The phone's stored inspections, newest first, each with its first issue in every stored
// language and without its report; none when the history is off.
Result<std::vector<history::Listed>> listInspections(const history::Env& env,
                                                     const history::Filter& phone,
                                                     std::stop_token stop = {});

// A stored inspection as the window shows it read-only: its row (without the JSON) and its
// report read back, in each language it keeps (none for a row from before they were kept) and
// as the JSON the command line printed.
struct Stored {
  history::Inspection row;
  std::shared_ptr<const inspect::Report> report;
  std::map<std::string, std::shared_ptr<const inspect::Report>, std::less<>> views;
  // Its JSON as printed, and as its station signed it when the inspection was made.
  std::shared_ptr<const StoredDocument> document;
};

// A stored inspection that is no longer in the history: another station deleted it.
inline constexpr ErrorKind ErrDeleted{"no such stored inspection"};

// The stored inspection `id`; an error when the history cannot be read or holds no such
// inspection (of kind ErrDeleted), or its report does not read back.
Result<Stored> storedInspection(const history::Env& env, std::int64_t id,
                                std::stop_token stop = {});

// Deletes the phone's stored inspections, or all when `phone` names none; gives how many.
Result<std::int64_t> clearInspections(const history::Env& env, const history::Filter& phone,
                                      std::stop_token stop = {});

}  // namespace velkaro::gui
