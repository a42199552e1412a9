// -history, -compare and -history-clear: the stored inspections listed, compared and deleted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.h"
#include "cli/run.h"
#include "history/inspection.h"

namespace velkaro::cli {

struct HistoryRequest {
  history::Filter filter;
  bool json = false;
  std::optional<std::int64_t> since;  // -compare: the older inspection's id
};

// Newest first: one line per inspection, or a JSON array.
Result<void> listHistory(std::string_view lang, const HistoryRequest& request, const Io& io);
// Without -udid or -serial the phone is the attached one (the first USB phone), by its UDID.
Result<void> compareHistory(std::string_view lang, HistoryRequest request, const Io& io);
Result<void> clearHistory(std::string_view lang, const HistoryRequest& request, const Io& io);

}  // namespace velkaro::cli
