// The window's work on the history, done on background threads: each call opens the store the
// environment names, does one thing and closes it again, so no connection is shared between
// threads and a store that comes back (a server restarted, a file repaired) is simply used. When
// `stop` is requested (the window closes), the statement running is ended and the call fails.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

#include "base/error.h"
#include "history/compare.h"
#include "history/inspection.h"
#include "history/location.h"
#include "inspect/analysis/report.h"

namespace velkaro::gui {

// What storing an inspection found: the stored row (without its report) and, when the phone had
// been inspected before, that inspection and what changed since.
struct Kept {
  history::Inspection stored;
  std::optional<history::Inspection> previous;
  std::vector<history::Change> changes;
};

// Where the environment keeps the history, or Off when it names no place.
history::Location::Kind historyKind(const history::Env& env);

// The phone's newest stored inspection, without its report; none when there is none or the
// history is off.
Result<std::optional<history::Inspection>> lastInspection(const history::Env& env,
                                                          const history::Filter& phone,
                                                          std::stop_token stop = {});

// Stores the report and compares it with the phone's previous inspection. None when the history
// is off. An error only when the inspection was not stored: a previous report that cannot be
// read back costs the comparison, not the stored row.
Result<std::optional<Kept>> keepInspection(const history::Env& env, const inspect::Report& report,
                                           std::stop_token stop = {});

// The phone's stored inspections without their reports, newest first; none when the history is
// off.
Result<std::vector<history::Inspection>> listInspections(const history::Env& env,
                                                         const history::Filter& phone,
                                                         std::stop_token stop = {});

// A stored inspection as the window shows it read-only: its row (without the JSON) and its
// report read back.
struct Stored {
  history::Inspection row;
  std::shared_ptr<const inspect::Report> report;
};

// The stored inspection `id`; an error when the history cannot be read or holds no such
// inspection, or its report does not read back.
Result<Stored> storedInspection(const history::Env& env, std::int64_t id,
                                std::stop_token stop = {});

// Deletes the phone's stored inspections, or all when `phone` names none; gives how many.
Result<std::int64_t> clearInspections(const history::Env& env, const history::Filter& phone,
                                      std::stop_token stop = {});

}  // namespace velkaro::gui
