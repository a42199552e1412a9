// The attested facts as a reader sees them, one "Label: value" line each, in a language: what
// -verify prints and the window's verify dialog shows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "attest/attestation.h"

namespace velkaro::attest {

// Facts the attestation leaves empty are left out; a state ("pass", "warn"...) reads as its word.
std::vector<std::string> factLines(const Attestation& a, std::string_view lang);

}  // namespace velkaro::attest
