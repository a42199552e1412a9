/*
 * Builds the error for a refused request, with words for people and the number for callers:
 * Connect with code 3 reads "usbmux Connect: connection refused by device (3)".
 */
#include "usbmux/errors.h"

#include <fmt/format.h>

#include <utility>

namespace velkaro::usbmux {

std::string_view resultText(std::int64_t code) {
  switch (code) {
    case 1:
      return "bad command";
    case 2:
      return "device not connected";
    case 3:
      return "connection refused by device";
    case 6:
      return "bad protocol version";
    default:
      return "unknown error";
  }
}

Error resultError(std::string op, std::int64_t code) {
  // Formatted first, because the next line moves op away.
  std::string text = fmt::format("usbmux {}: {} ({})", op, resultText(code), code);
  return Error::typed(ResultError{std::move(op), code}, std::move(text));
}

}  // namespace velkaro::usbmux
