// The -dump-ioreg mode: a research dump of a device's part-related keys and IORegistry answers
// into a binary property list, with a readable summary beside it.
#pragma once

#include <string>
#include <string_view>

#include "base/error.h"
#include "cli/open_device.h"
#include "cli/run.h"

namespace velkaro::cli {

// Writes `path` and `path`.txt; progress and pairing lines go to io.err in `lang`.
Result<void> dumpIORegistry(std::string_view lang, std::string_view udid, const std::string& path,
                            const Io& io, const Wait& wait = stoppableWait);

}  // namespace velkaro::cli
