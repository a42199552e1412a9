// The station: its signing key (station-key.pem, readable by the user only), its name
// (station-name.txt) and the other stations' keys it trusts (trusted-keys/), all in one folder
// beside the history.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "attest/crypto.h"
#include "base/error.h"

namespace velkaro::attest {

struct Station {
  SigningKey key;
  std::string name;         // may be empty
  std::string publicKey;    // raw 32 bytes
  std::string fingerprint;  // lower-case hex
};

// The station kept in `folder`, with a new key made (and the folder too) when it has none.
Result<Station> openStation(const std::filesystem::path& folder);
// Puts the Ed25519 private key in `pem` in the place of the station's key (a shop's one key for
// all its stations).
Result<Station> importStationKey(const std::filesystem::path& folder, std::string_view pem);
Result<void> setStationName(const std::filesystem::path& folder, std::string_view name);
// Keeps the public key in `pem` as trusted; gives its fingerprint.
Result<std::string> trustKey(const std::filesystem::path& folder, std::string_view pem);
// Whether the key of `fingerprint` is this station's own or one it was told to trust. Reads no
// key file into being: a folder without a key trusts only what -trust-key added.
bool trusted(const std::filesystem::path& folder, std::string_view fingerprint);

}  // namespace velkaro::attest
