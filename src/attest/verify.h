// Verifying a signed report: any file (JSON report, HTML page, text report) or the text of its QR
// code, of any size and content, in bounded memory and in time linear in its size.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "attest/attestation.h"

namespace velkaro::attest {

enum class Finding {
  Authentic,  // the signature holds and the document is the one signed
  Changed,    // a signature is there, but it or the document does not match
  Unsigned,   // no signature of ours at all
};

struct Verification {
  Finding finding = Finding::Unsigned;
  Attestation attestation{};  // what was signed; only meaningful when authentic
  std::string fingerprint{};  // the signing key's, lower-case hex; when authentic
};

// Reads `n` bytes at `offset` of a document; fewer only at its end.
using ReadAt = std::function<std::string(std::uint64_t offset, std::size_t n)>;

Verification verifyDocument(std::uint64_t size, const ReadAt& read);
Verification verifyDocument(std::string_view bytes);
Verification verifyCode(std::string_view text);

}  // namespace velkaro::attest
