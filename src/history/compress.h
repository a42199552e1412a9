// The report JSON as the stores keep it: zlib's deflate, a tenth of the text's size.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/error.h"

namespace velkaro::history {

std::string compress(std::string_view text);
// The largest report a row may claim: a real one is under 100 KB. A row is read from a file or
// server that may have been changed, so its claim is not trusted with memory.
inline constexpr std::size_t kMaxReportSize = 64 * 1024 * 1024;

// A report over kMaxReportSize is refused when it would be stored, so that what is stored can
// always be read back; the error says why.
Result<void> storable(std::string_view report);

// `size` is the text's length as stored beside it; a blob that does not inflate to exactly that
// is an error, never a truncated report. Memory grows with what the blob really inflates to,
// never beyond `size` or kMaxReportSize.
Result<std::string> decompress(std::string_view blob, std::size_t size);

}  // namespace velkaro::history
