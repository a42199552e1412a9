// Verifying a report file on disk: read in parts, so that a file of any size costs bounded
// memory.
#pragma once

#include <filesystem>

#include "attest/verify.h"
#include "base/error.h"

namespace velkaro::attest {

// An error only when the file cannot be read; whatever it holds gets a finding.
Result<Verification> verifyFile(const std::filesystem::path& path);

}  // namespace velkaro::attest
