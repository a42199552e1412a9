// The multiplexer client's sentinels and the typed error of a refused request.
// Callers test them with is() and as<ResultError>() through any wrapping.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/error.h"

namespace velkaro::usbmux {

inline constexpr ErrorKind ErrNotReachable{"usbmuxd is not reachable"};
inline constexpr ErrorKind ErrNoPairRecord{"usbmux: no pair record for device"};

// A request that the service answered with a non-zero result number.
struct ResultError {
  std::string Op;     // the request's message type
  std::int64_t Code;  // the result number
};

// The words for a result number ("unknown error" for numbers without a name).
std::string_view resultText(std::int64_t code);

// "usbmux <Op>: <text> (<Code>)" carrying the ResultError.
Error resultError(std::string op, std::int64_t code);

}  // namespace velkaro::usbmux
