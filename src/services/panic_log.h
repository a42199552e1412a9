// Panic logs: which crash-report files are the kernel's panic logs, and what one says: when it
// happened, on which build and product, and the first lines of its panic string. Pure functions
// over names and bytes; the file's text is device text and is kept as it was written.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.h"
#include "base/error.h"

namespace velkaro::services {

// The budget of one inspection: the newest logs only, and of each only its start, where the
// header and the panic string stand.
inline constexpr std::size_t kMaxPanicLogsRead = 20;
inline constexpr std::size_t kPanicLogReadLimit = 1u << 20;
// What is kept of a panic string: its first lines, each cut to a readable length.
inline constexpr std::size_t kPanicLinesKept = 6;
inline constexpr std::size_t kPanicLineBytes = 240;
// What is kept of the whole string for matching signatures: the lines that name a part stand
// within its first few kilobytes.
inline constexpr std::size_t kPanicTextKept = 16u << 10;

// What a panic log says about its panic. Fields the file does not give stay empty.
struct PanicFields {
  std::optional<std::chrono::system_clock::time_point> Time;  // the body's date, else the header's
  std::string Build;                                          // "iPhone OS 17.3.1 (21D61)"
  std::string Product;                                        // "iPhone12,1"
  std::string Text;                // the panic string's start, at most kPanicTextKept bytes
  std::vector<std::string> Lines;  // its first non-empty lines, for reading
};

// By name: "panic-full-…" or "panic-base-…" with ".ips" in it (any case).
bool isPanicLog(std::string_view name);

// Reads a panic log in either form: a JSON header line followed by a JSON body (current), or
// by a text body with "Key: value" lines and the panic text (older). Only the first
// kPanicLogReadLimit bytes are looked at, so a body cut there still gives what came before.
Result<PanicFields> ParsePanicLog(ByteView log);

// A time written as "2026-11-20 03:22:14.12 +0100" (fraction and zone optional; no zone means
// UTC), as panic logs write their dates.
std::optional<std::chrono::system_clock::time_point> panicTime(std::string_view text);

}  // namespace velkaro::services
