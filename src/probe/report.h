// The probe's findings: each key's answer from each source and each query's answer, in the order
// of asking. Distinct from the inspection report of the analysis.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plistx/value.h"
#include "probe/query.h"

namespace velkaro::probe {

inline constexpr std::string_view kSourceLockdown = "lockdown";
inline constexpr std::string_view kSourceGestalt = "MobileGestalt";

struct KeyResult {
  std::string Source;   // kSourceLockdown or kSourceGestalt
  std::string Key;      // "*" for a MobileGestalt request that failed as a whole
  std::string Status;   // "ok", "missing" or "error: " and the error's text
  plistx::Value Value;  // when "ok"
};

// One query's answer. The name shadows velkaro::Result inside this namespace, which therefore
// spells the expected type in full.
struct Result {
  probe::Query Query;
  std::string Status;      // the relay's "Status", or "error: " and the error's text
  std::int64_t Props = 0;  // entries of the answer's IORegistry dictionary
  plistx::Dictionary Response;
};

struct Report {
  std::vector<KeyResult> Keys;
  std::vector<Result> Queries;
};

}  // namespace velkaro::probe
