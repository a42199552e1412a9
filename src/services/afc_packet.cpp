/*
 * Encodes file conduit requests and reads their answers from a stream. An answer's header is
 * checked before its payload is read, and the payload then arrives in bounded steps. An error
 * partway leaves the stream inside a packet, so the caller must not go on reading from it.
 */
#include "services/afc_packet.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace velkaro::services::afc {
namespace {

constexpr std::string_view kMagic = "CFA6LPAA";
constexpr std::size_t kReadChunk = 1u << 20;

// A length of 2.5 MiB is read in steps of 1, 1 and 0.5 MiB; a length of 0 reads nothing and leaves
// out empty.
Result<void> readGrowing(Stream& s, Bytes& out, std::uint64_t length) {
  out.clear();
  while (out.size() < length) {
    const std::size_t at = out.size();
    const std::size_t step =
        static_cast<std::size_t>(std::min<std::uint64_t>(length - at, kReadChunk));
    out.resize(at + step);
    auto got = s.readFull(std::span(out).subspan(at, step));
    // The header promised these bytes: an end of stream here is a cut-off answer.
    if (!got) return fail(is(got.error(), ErrEOF) ? Error(ErrUnexpectedEOF) : got.error());
  }
  return {};
}

}  // namespace

void putLE64(Bytes& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The caller must make sure that at + 8 bytes exist, since nothing is checked here.
std::uint64_t getLE64(ByteView b, std::size_t at) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = v << 8 | b[at + i];
  return v;
}

Bytes encodeRequest(std::uint64_t number, std::uint64_t op, ByteView params) {
  // With no data after the parameters, the entire length and the header length are equal: the path
  // "/" with its NUL makes both 42.
  const std::uint64_t length = kHeaderSize + params.size();
  Bytes out(length);
  std::copy(kMagic.begin(), kMagic.end(), out.begin());
  const std::uint64_t words[] = {length, length, number, op};
  for (std::size_t w = 0; w < 4; ++w)
    for (std::size_t i = 0; i < 8; ++i)
      out[8 + 8 * w + i] = static_cast<std::uint8_t>(words[w] >> (8 * i));
  std::copy(params.begin(), params.end(), out.begin() + kHeaderSize);
  return out;
}

Result<Packet> readAnswer(Stream& s, std::uint64_t expected) {
  std::array<std::uint8_t, kHeaderSize> header{};
  VK_TRY(s.readFull(header));
  if (asChars(ByteView(header).first(8)) != kMagic) return fail("afc: bad magic");
  const std::uint64_t entire = getLE64(header, 8);
  const std::uint64_t thisLength = getLE64(header, 16);
  Packet p{getLE64(header, 24), getLE64(header, 32), {}, {}};
  if (p.number != expected)
    return fail(fmt::format("afc: reply to packet {}, expected {}", p.number, expected));
  // These checks keep the subtractions below from wrapping around. Lengths of 48 and 1072 give 8
  // bytes of parameters and 1024 of data.
  if (thisLength < kHeaderSize || entire < thisLength || entire > kMaxPacket)
    return fail(fmt::format("afc: bad packet lengths {}/{}", thisLength, entire));
  VK_TRY(readGrowing(s, p.params, thisLength - kHeaderSize));
  VK_TRY(readGrowing(s, p.data, entire - thisLength));
  return p;
}

}  // namespace velkaro::services::afc
