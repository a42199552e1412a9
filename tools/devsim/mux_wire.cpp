/*
 * Reads framed requests from a stream and writes dictionaries as framed replies. Both directions
 * use a 16-byte header of four little-endian words: length, version, type and tag. The length
 * includes the header, so a 100-byte body is announced as 116. Replies are encoded first and then
 * laid out by frame, with the fault deciding how the result is distorted.
 */
#include "devsim/mux_wire.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "plistx/plist.h"

namespace velkaro::devsim {
namespace {

constexpr std::uint32_t kHeader = 16;

void putLE32(Bytes& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t getLE32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}

// The length is passed in rather than taken from the body, so that a fault can announce a size
// that does not match what is sent.
Bytes frame(std::uint32_t length, std::uint32_t tag, ByteView body) {
  Bytes msg(kHeader + body.size());
  putLE32(msg, 0, length);
  putLE32(msg, 4, 1);
  putLE32(msg, 8, 8);
  putLE32(msg, 12, tag);
  std::copy(body.begin(), body.end(), msg.begin() + kHeader);
  return msg;
}

}  // namespace

Result<RawRequest> readRequest(Stream& s) {
  std::array<std::uint8_t, kHeader> h{};
  VK_TRY(s.readFull(h));
  RawRequest r;
  std::uint32_t length = getLE32(h.data());
  r.version = getLE32(h.data() + 4);
  r.type = getLE32(h.data() + 8);
  r.tag = getLE32(h.data() + 12);
  // The lower bound keeps the subtraction below from wrapping: a length of 10 would become
  // 4294967290. Exactly 16 is valid and gives an empty payload. Version and type are passed on as
  // read.
  if (length < kHeader || length > kMaxRequest)
    return fail(fmt::format("request header announces {} bytes", length));
  r.payload.resize(length - kHeader);
  VK_TRY(s.readFull(r.payload));
  return r;
}

Result<void> writeMessage(Stream& s, std::uint32_t tag, const plistx::Dictionary& payload,
                          Fault fault) {
  VK_ASSIGN_OR_RETURN(Bytes body, plistx::encodeXML(plistx::Value(payload)));
  switch (fault) {
    case Fault::OversizeLength: {
      // Only the 16 header bytes are sent, announcing one byte more than 64 MiB.
      Bytes msg = frame((64u << 20) + 1, tag, {});
      VK_TRY(s.writeAll(msg));
      s.close();
      return {};
    }
    case Fault::NotPlist: {
      ByteView junk = asBytes("this is not a property list");
      // The framing is correct here and the connection stays open; only the content is wrong.
      return s.writeAll(frame(static_cast<std::uint32_t>(kHeader + junk.size()), tag, junk));
    }
    case Fault::DropMidReply: {
      Bytes msg = frame(static_cast<std::uint32_t>(kHeader + body.size()), tag, body);
      // With a 100-byte body the header still says 116, but 66 bytes go out before the close.
      msg.resize(kHeader + body.size() / 2);
      VK_TRY(s.writeAll(msg));
      s.close();
      return {};
    }
    default:  // the other kinds break exchanges or the lockdown service, not this reply
      return s.writeAll(frame(static_cast<std::uint32_t>(kHeader + body.size()), tag, body));
  }
}

}  // namespace velkaro::devsim
