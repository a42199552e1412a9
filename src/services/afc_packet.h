// The file conduit's packets: a 40-byte little-endian header ("CFA6LPAA", entire length, header
// length, packet number, operation), the operation's parameters, then data.
#pragma once

#include <cstdint>

#include "base/bytes.h"
#include "base/stream.h"

namespace velkaro::services::afc {

inline constexpr std::size_t kHeaderSize = 40;
inline constexpr std::uint64_t kMaxPacket = 64u << 20;

enum Op : std::uint64_t {
  OpStatus = 1,
  OpReadDir = 3,
  OpFileInfo = 10,
  OpFileOpen = 13,
  OpFileRead = 15,
  OpFileClose = 20,
};

struct Packet {
  std::uint64_t number = 0;
  std::uint64_t op = 0;
  Bytes params;  // the header payload
  Bytes data;
};

// A request: header and parameters, no data.
Bytes encodeRequest(std::uint64_t number, std::uint64_t op, ByteView params);

// Reads one answer and checks its magic, its number against `expected` and its lengths. Buffers
// grow as bytes arrive, so a length that lies costs no more memory than what was sent.
Result<Packet> readAnswer(Stream& s, std::uint64_t expected);

void putLE64(Bytes& out, std::uint64_t v);
std::uint64_t getLE64(ByteView b, std::size_t at);

}  // namespace velkaro::services::afc
