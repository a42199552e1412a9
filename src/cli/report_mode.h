// The -report and -json modes: inspect one device without a window and print its report as text
// or JSON on standard output, with progress lines on standard error.
#pragma once

#include <string_view>

#include "base/error.h"
#include "cli/open_device.h"
#include "cli/run.h"

namespace velkaro::cli {

// Pairs when needed (openDevice), runs the full collection reusing that session, analyses the
// record in `lang` and prints it: JSON with one line feed added, text exactly as it is.
Result<void> cli(std::string_view lang, std::string_view udid, bool json, const Io& io,
                 const Wait& wait = sleepWait);

}  // namespace velkaro::cli
