// The report JSON as the stores keep it: zlib's deflate, a tenth of the text's size.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/error.h"

namespace velkaro::history {

std::string compress(std::string_view text);
// `size` is the text's length as stored beside it; a blob that does not inflate to exactly that
// is an error, never a truncated report.
Result<std::string> decompress(std::string_view blob, std::size_t size);

}  // namespace velkaro::history
