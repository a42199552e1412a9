/*
 * Builds the typed error for a refused request and reads the device's code back out of it.
 */
#include "lockdown/errors.h"

#include <fmt/format.h>

namespace velkaro::lockdown {

::velkaro::Error deviceError(std::string request, std::string code) {
  // Formatted before both strings are moved away.
  std::string text = fmt::format("lockdown {}: {}", request, code);
  return ::velkaro::Error::typed(Error{std::move(request), std::move(code)}, std::move(text));
}

// The view points into the error's detail; do not keep it longer than `err`.
std::string_view deviceCode(const ::velkaro::Error& err) {
  const Error* e = as<Error>(err);
  return e ? std::string_view(e->Code) : std::string_view();
}

}  // namespace velkaro::lockdown
