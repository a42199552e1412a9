// The overview's list of a phone's stored inspections and the notice over a stored report opened
// from it: one line per inspection with its time, verdict and first issue.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gui/present/paint.h"
#include "gui/present/report/history_lines.h"
#include "history/inspection.h"
#include "history/listed_inspection.h"

namespace velkaro::gui::present {

struct HistoryRow {
  std::int64_t id = 0;
  std::string time{};
  std::string verdict{};  // in `lang`, from the stored status
  Paint verdictPaint{};
  // The first issue in `lang` (in the report's language for a row from before the words were
  // kept in each), its identifiers marked; may be empty.
  std::string issue{};

  bool operator==(const HistoryRow&) const = default;
};

// The rows in the order given (the store's: newest first).
std::vector<HistoryRow> historyRows(const std::vector<history::Listed>& rows,
                                    std::string_view lang);

// "Stored inspection of 2024-03-17 14:05:09 (inspection 4), read-only".
std::string storedNotice(const history::Inspection& row, std::string_view lang);

}  // namespace velkaro::gui::present
