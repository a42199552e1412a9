#include "history/compress.h"

#include <fmt/format.h>
#include <zlib.h>

#include <algorithm>

namespace velkaro::history {

std::string compress(std::string_view text) {
  uLongf size = compressBound(static_cast<uLong>(text.size()));
  std::string out(size, '\0');
  // Level 6 (zlib's default): level 9 saves about 2 % more for three times the time.
  compress2(reinterpret_cast<Bytef*>(out.data()), &size,
            reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()), 6);
  out.resize(size);
  return out;
}

Result<void> storable(std::string_view report) {
  if (report.size() <= kMaxReportSize) return {};
  constexpr double kMiB = 1024.0 * 1024.0;
  return fail(fmt::format(
      "history: the report is {:.1f} MiB of JSON, more than the {:.0f} MiB a stored report may "
      "hold, so it was not stored",
      static_cast<double>(report.size()) / kMiB, static_cast<double>(kMaxReportSize) / kMiB));
}

Result<std::string> decompress(std::string_view blob, std::size_t size) {
  const auto damaged = [] { return fail("history: a stored report is damaged"); };
  if (size > kMaxReportSize) return damaged();
  // Inflated in steps rather than into a buffer of the claimed size, which a changed row could
  // make as large as it likes.
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return damaged();
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(blob.data()));
  z.avail_in = static_cast<uInt>(blob.size());
  std::string out;
  int rc = Z_OK;
  while (rc == Z_OK) {
    const std::size_t had = out.size();
    const std::size_t step =
        std::min<std::size_t>(std::max<std::size_t>(had, 16384), size - had + 1);
    out.resize(had + step);
    z.next_out = reinterpret_cast<Bytef*>(out.data() + had);
    z.avail_out = static_cast<uInt>(step);
    rc = inflate(&z, Z_NO_FLUSH);
    out.resize(had + step - z.avail_out);
    // More than the row claims, or no progress: the blob ends before its stream does.
    if (out.size() > size) break;
  }
  inflateEnd(&z);
  if (rc != Z_STREAM_END || z.avail_in != 0 || out.size() != size) return damaged();
  return out;
}

}  // namespace velkaro::history
