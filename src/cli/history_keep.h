// Keeping a finished report in the history. The history never costs a report: whatever goes
// wrong with the store becomes one warning line and the report is printed or written all the
// same.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "attest/station.h"
#include "cli/run.h"
#include "history/location.h"
#include "inspect/analysis/report.h"
#include "inspect/record/raw_data.h"

namespace velkaro::cli {

// The history's place from the environment the modes were given.
history::Env historyEnv(const Io& io);

// Stores the report of `raw`, with the signature of its JSON by `signer` when there is one; gives
// the warning to print when it could not, in `lang`.
std::optional<std::string> keepInHistory(const inspect::RawData& raw, const inspect::Report& report,
                                         std::string_view lang, const Io& io,
                                         const attest::Station* signer);

}  // namespace velkaro::cli
