// The lockdown client's sentinels and the typed error of a request the device refused.
// Callers test them with is() and as<lockdown::Error>() through any wrapping.
#pragma once

#include <string>
#include <string_view>

#include "base/error.h"

namespace velkaro::lockdown {

// The device answered a request with a non-empty "Error" word.
struct Error {
  std::string Request;  // the request's name, such as "GetValue"
  std::string Code;     // the device's error word, such as "MissingValue"
};

// "lockdown <Request>: <Code>" carrying the Error detail.
::velkaro::Error deviceError(std::string request, std::string code);

inline constexpr ErrorKind ErrValueMissing{"lockdown: value missing"};
inline constexpr ErrorKind ErrPairRecordRejected{
    "lockdown: pair record rejected by device (InvalidHostID)"};
inline constexpr ErrorKind ErrServiceNotAllowed{"lockdown: service not allowed"};
inline constexpr ErrorKind ErrConnectionUnusable{
    "lockdown: connection unusable after an earlier error"};

// Pairing refusals the caller reacts to: retry while locked or pending, stop when denied.
inline constexpr ErrorKind ErrPairingPending{
    "pairing: waiting for the user to trust this computer"};
inline constexpr ErrorKind ErrUserDenied{"pairing: the user chose not to trust this computer"};
inline constexpr ErrorKind ErrPasswordProtected{"pairing: the device is locked"};

// The device's code when the error came from a refusal, else empty.
std::string_view deviceCode(const ::velkaro::Error& err);

}  // namespace velkaro::lockdown
