// AFC: a file conduit client (directory listing, file information, whole-file reads) over one
// service stream. Device status answers give AFCError and leave it usable; anything else that
// fails breaks it for good, since the stream may be out of step.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/stream.h"
#include "services/afc_packet.h"

namespace velkaro::services {

inline constexpr std::chrono::seconds kAFCTimeout{30};
inline constexpr std::uint64_t kAFCReadChunk = 1u << 20;

struct FileInfo {
  std::uint64_t Size = 0;
  std::chrono::system_clock::time_point Modified;
  bool IsDir = false;
};

class AFC {
 public:
  explicit AFC(std::unique_ptr<Stream> s);
  ~AFC();
  AFC(AFC&&) noexcept = default;
  AFC& operator=(AFC&&) noexcept = default;

  // The names in the device's order, without "." and "..".
  Result<std::vector<std::string>> ReadDir(std::string_view path);
  Result<FileInfo> Stat(std::string_view path);
  // Reads in 1 MiB chunks until the end of the file or until `limit` bytes were gathered; the
  // last chunk is kept whole, so the result may pass the limit by less than a chunk.
  Result<Bytes> ReadFile(std::string_view path, std::uint64_t limit);
  void Close();

  bool Broken() const { return broken; }

 private:
  // One request and its answer; a status answer with a non-zero code gives an AFCError.
  Result<afc::Packet> exchange(std::uint64_t op, ByteView params);

  std::unique_ptr<Stream> s;
  std::uint64_t packetNumber = 0;
  bool broken = false;
  bool closed = false;
};

AFC NewAFC(std::unique_ptr<Stream> s);

}  // namespace velkaro::services
