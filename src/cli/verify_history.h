// The shop's own record of a report being verified: the stored inspection whose report JSON is
// the one the attestation names, when this computer's history holds it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "attest/attestation.h"
#include "cli/run.h"

namespace velkaro::cli {

// "Inspection 1234 of this station, 2027-01-03 10:26:09", or nothing when the history is off,
// absent, unreadable or does not hold the report. Never makes a history that is not there.
std::optional<std::string> storedInspection(std::string_view lang, const attest::Attestation& a,
                                            const Io& io);

// The attested time (RFC 3339 with a fraction and an offset, as reports write it) in
// milliseconds since 1970; nothing for any other text.
std::optional<std::int64_t> attestedMillis(std::string_view rfc3339);

}  // namespace velkaro::cli
