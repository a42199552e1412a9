// The service clients' sentinels and the typed error of a file-conduit status answer.
// Callers test them with is() and as<AFCError>() through any wrapping.
#pragma once

#include <cstdint>

#include "base/error.h"

namespace velkaro::services {

inline constexpr ErrorKind ErrServiceUnusable{"service connection unusable after an earlier error"};
inline constexpr ErrorKind ErrGestaltDisabled{
    "MobileGestalt queries are disabled on this iOS version"};
inline constexpr ErrorKind ErrNoAnalytics{"the device holds no analytics logs"};
inline constexpr ErrorKind ErrNoBatteryRecords{"the analytics logs hold no battery records"};

// A non-zero status that the file conduit answered; the client stays usable.
struct AFCError {
  std::uint64_t Code = 0;
};

// "afc status <Code>" carrying the AFCError.
Error afcError(std::uint64_t code);

// What a device sent past one of the host's bounds; what came before it is kept.
struct TooLarge {
  enum class What { Apps, Profiles, Answers };
  What what = What::Answers;
  std::uint64_t count = 0;  // the most entries kept (0 for the answers in all)
  std::uint64_t bytes = 0;  // the most bytes kept
};

// "<what> too large: ..." carrying the TooLarge.
Error tooLarge(TooLarge detail);

}  // namespace velkaro::services
