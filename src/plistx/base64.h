// Base64 as property lists carry data: written on one line, read with any whitespace between the
// characters.
#pragma once

#include <string>
#include <string_view>

#include "base/bytes.h"
#include "base/error.h"

namespace velkaro::plistx {

void appendBase64(std::string& out, ByteView data);
// Standard alphabet; whitespace is skipped, padding is optional, anything else is an error.
Result<Bytes> decodeBase64(std::string_view text);

}  // namespace velkaro::plistx
