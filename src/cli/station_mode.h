// The station's key on the command line: where it is kept, the key for signing reports, and the
// -station-key, -station-key-import, -station-name and -trust-key modes.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "attest/station.h"
#include "base/error.h"
#include "cli/run.h"

namespace velkaro::cli {

// The station that signs the reports; nothing, after one warning on standard error, when its key
// can be neither read nor made (the report is then handed out unsigned).
std::optional<attest::Station> signingStation(std::string_view lang, const Io& io);

// Public key (PEM), "Fingerprint: …" and "Station: …" on standard output.
Result<void> showStationKey(const Io& io);
Result<void> importStationKey(std::string_view lang, const std::filesystem::path& file,
                              const Io& io);
Result<void> nameStation(std::string_view lang, std::string_view name, const Io& io);
Result<void> trustStationKey(std::string_view lang, const std::filesystem::path& file,
                             const Io& io);

// A small file read whole (a key, a report's QR text); an error past `limit` bytes.
Result<std::string> readSmallFile(const std::filesystem::path& file, std::size_t limit);

}  // namespace velkaro::cli
