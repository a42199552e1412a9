// The host identifier a pairing introduces itself with: a random (version 4) UUID in upper case.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/error.h"

namespace velkaro::lockdown {

// Formats 16 bytes as a version 4, RFC 4122 variant UUID text in upper case, setting the version
// and variant bits itself.
std::string formatHostID(std::array<std::uint8_t, 16> bytes);

// A new identifier from the cryptographic random source.
Result<std::string> newHostID();

}  // namespace velkaro::lockdown
