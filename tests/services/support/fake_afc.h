// FakeAFC: the device side of the crash-report copy service, serving folders and files from
// memory. It checks every request it gets (magic, lengths, packet numbers in sequence, handles)
// and keeps what it disliked in problems().
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/stream.h"

namespace velkaro::services::testing {

struct FakeFile {
  Bytes contents;
  std::int64_t mtimeNanos = 0;
  // The size that file information reports; the contents' size when not set.
  std::optional<std::uint64_t> reportedSize;
};

class FakeAFC {
 public:
  // Folder path to its names, in the order the device lists them.
  std::map<std::string, std::vector<std::string>> folders;
  // File path to the file; a path in `folders` is reported as a folder.
  std::map<std::string, FakeFile> files;
  // Paths whose every request is answered with this status code.
  std::map<std::string, std::uint64_t> failing;
  // Paths whose opening alone is answered with this status code.
  std::map<std::string, std::uint64_t> failingOpen;
  // Paths whose opening closes the connection instead of answering.
  std::set<std::string> droppingOpen;

  // Serves until the peer closes the stream.
  void serve(Stream& s);

  std::vector<std::string> opened() const;
  std::vector<std::string> problems() const;
  int openHandles() const;

 private:
  void problem(std::string what);

  mutable std::mutex mu;
  std::vector<std::string> openedPaths;
  std::vector<std::string> faults;
  std::map<std::uint64_t, std::pair<std::string, std::size_t>> handles;  // path, position
};

}  // namespace velkaro::services::testing
