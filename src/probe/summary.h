// Summary: the readable text written beside the dump file: the keys, the queries, and the fields
// that look like serial numbers or factory configuration.
#pragma once

#include <cstddef>
#include <string>

#include "probe/report.h"

namespace velkaro::probe {

// Values keep the summary readable at this many characters; the dump file keeps them whole.
inline constexpr std::size_t kSummaryValueLimit = 300;

std::string Summary(const Report& report, std::size_t limit);

}  // namespace velkaro::probe
