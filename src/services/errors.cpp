/*
 * Builds the typed errors, pairing a struct that callers can get back with a message for people.
 */
#include "services/errors.h"

#include <fmt/format.h>

namespace velkaro::services {

Error afcError(std::uint64_t code) {
  return Error::typed(AFCError{code}, fmt::format("afc status {}", code));
}

Error tooLarge(TooLarge detail) {
  // The last branch serves Answers; a new kind needs its own branch or it would be reported as
  // "device answers".
  const char* what = detail.what == TooLarge::What::Apps       ? "app list"
                     : detail.what == TooLarge::What::Profiles ? "profile list"
                                                               : "device answers";
  return Error::typed(detail, fmt::format("{} too large: more than {} entries or {} bytes", what,
                                          detail.count, detail.bytes));
}

}  // namespace velkaro::services
