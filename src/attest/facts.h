// The facts of a report that a buyer checks against the phone in hand, as an attestation.
#pragma once

#include <string>
#include <string_view>

#include "attest/attestation.h"
#include "attest/station.h"
#include "inspect/analysis/report.h"

namespace velkaro::attest {

struct Signing {
  std::string reportDigest;  // raw SHA-256 of the canonical JSON
  bool masked = false;       // masked forms of the identifiers, with their salted digests
  std::string salt;          // raw; used when masked
  std::string version;       // the program's
};

Attestation attestationOf(const inspect::Report& r, const Station& station, const Signing& s);

// An identifier as a person reads it from the phone's settings and as it is digested: spaces
// and dashes out, letters in upper case.
std::string normalIdentifier(std::string_view id);

// Whether `id` is the identifier whose salted digest (Base64) the attestation holds under
// `digestKey`; false when it holds none.
bool identifierMatches(const Attestation& a, std::string_view digestKey, std::string_view id);

}  // namespace velkaro::attest
