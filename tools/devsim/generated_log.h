// GeneratedLog: an analytics log made on the fly instead of stored, so phones can carry logs of
// realistic size (hundreds of KiB, or 32 MiB for the memory benchmark) without files. The bytes
// are a function of the offset: a header line, blocks of usage records that differ only in
// fixed-width counters, and the battery records at the end, so any range can be served without
// holding the log.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/bytes.h"

namespace velkaro::devsim {

class GeneratedLog {
 public:
  // `name` seeds the identifiers; `osVersion` as the header names it ("iPhone OS 17.5.1 (21F90)");
  // `battery` holds the gauge's last values (no battery records when empty).
  GeneratedLog(const std::string& name, const std::string& timestamp, const std::string& osVersion,
               std::uint64_t size, const std::map<std::string, std::int64_t>& battery);

  std::uint64_t size() const { return total; }
  // Up to n bytes from `offset` (fewer at the end).
  Bytes read(std::uint64_t offset, std::size_t n) const;

 private:
  std::string block(std::uint64_t index) const;

  std::string header;
  std::string tail;
  std::string seed;
  std::string firstBlock;              // block 0; others differ only in their counters
  std::vector<std::size_t> counterAt;  // where the counters stand in a block
  std::uint64_t total;
  std::uint64_t blockSize;
  std::uint64_t blocks;  // whole blocks after the header
};

}  // namespace velkaro::devsim
