// Parse: reads the factory configuration block (tag to value) that the device hands out as the
// MobileGestalt "SysCfg" data. The block comes from the device, so every offset is checked.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "base/error.h"

namespace velkaro::syscfg {

inline constexpr ErrorKind ErrNotSysCfg{"syscfg: not a syscfg block"};

struct Block {
  // Tag (four characters) to its value: 16 bytes for an inline entry, the addressed bytes for a
  // pointer entry.
  std::map<std::string, Bytes> values;
  // Tags of pointer entries whose data lies outside the block, in entry order, each once, and
  // only when no other entry gave the tag a value. Phones hand out the header and entry table
  // alone, so these are "not read", not "missing".
  std::vector<std::string> unread;
};

// Fails with ErrNotSysCfg for a block shorter than its header or without the magic, and with
// "syscfg: N entries do not fit in M bytes" when the entry table runs past the end.
Result<Block> Parse(ByteView block);

}  // namespace velkaro::syscfg
