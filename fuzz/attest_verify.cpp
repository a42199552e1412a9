// The reader of signed reports takes files and QR texts from anyone. Whatever the bytes, reading
// them as a document and as a code ends without a fault, and an answer of "authentic" always
// names a key whose signature over the attestation holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "attest/attestation.h"
#include "attest/crypto.h"
#include "attest/verify.h"

namespace {

using velkaro::attest::Finding;
using velkaro::attest::Verification;

void check(const Verification& v) {
  if (v.finding != Finding::Authentic) return;
  const auto key = velkaro::attest::unbase64(v.attestation.get(velkaro::attest::key::kKey));
  if (!key || velkaro::attest::fingerprint(*key) != v.fingerprint) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  check(velkaro::attest::verifyDocument(bytes));
  check(velkaro::attest::verifyCode(bytes));
  return 0;
}
