// AfcTree: the folders and files a phone's file conduit serves (the crash-report copy service,
// and com.apple.afc2 on a jailbroken phone), read from a fixture folder and its manifest. Files
// come from disk or are analytics and panic logs made on the fly; every entry has a stable
// modification time so listings and log dates look the same on every machine.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "base/error.h"
#include "devsim/generated_log.h"

namespace velkaro::devsim {

struct AfcFile {
  std::filesystem::path disk;                     // empty for a made log
  std::shared_ptr<const GeneratedLog> generated;  // null for a file on disk
  // A file made in memory (panic logs): these bytes, then `fill` up to `size`, so a file of a
  // gigabyte costs no more than its start.
  std::shared_ptr<const std::string> made;
  char fill = ' ';
  std::uint64_t size = 0;
  std::int64_t mtimeNanos = 0;  // since 1970-01-01 UTC

  // Up to n bytes from `offset`.
  Result<Bytes> read(std::uint64_t offset, std::size_t n) const;
};

struct AfcTree {
  // Folder path ("/", "/Analytics") to the names in it, in listing order.
  std::map<std::string, std::vector<std::string>> folders;
  std::map<std::string, AfcFile> files;  // by path
  std::int64_t folderMtimeNanos = 0;

  bool isFolder(const std::string& path) const { return folders.contains(path); }
  const AfcFile* file(const std::string& path) const;
};

// Reads the files below `root` (when it exists) and the manifest `manifest` (when it exists);
// `osVersion` goes into the header of made logs. A tree without either is an empty "/".
Result<AfcTree> loadAfcTree(const std::filesystem::path& root,
                            const std::filesystem::path& manifest, const std::string& osVersion);

}  // namespace velkaro::devsim
