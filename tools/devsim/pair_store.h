// PairStore: the simulated service's pair records and system BUID, kept as files in one folder
// (one "<UDID>.plist" per device, and SystemConfiguration.plist for the BUID) like the real one.
#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "base/error.h"

namespace velkaro::devsim {

class PairStore {
 public:
  explicit PairStore(std::filesystem::path folder);

  // The BUID, made and saved on first use: an upper-case UUID text that stays the same for the
  // folder.
  Result<std::string> buid();

  // The stored bytes, exactly as they were saved; nullopt when there is no record.
  std::optional<Bytes> read(std::string_view udid);
  Result<void> save(std::string_view udid, ByteView record);
  // True when a record was there.
  bool remove(std::string_view udid);

  // UDIDs become file names, so only letters, digits and dashes are accepted.
  static bool validUdid(std::string_view udid);

 private:
  std::filesystem::path recordPath(std::string_view udid) const;

  std::filesystem::path folder;
  std::mutex mu;
};

}  // namespace velkaro::devsim
