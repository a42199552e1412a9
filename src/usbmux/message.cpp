/*
 * Frames property lists for the multiplexer and reads them back. Both directions apply the same
 * size limit, and the length field counts the header as well as the payload.
 */
#include "usbmux/message.h"

#include <fmt/format.h>

#include <array>

#include "plistx/plist.h"

namespace velkaro::usbmux {
namespace {

void putLE32(std::uint8_t* p, std::uint32_t v) {
  // Shifting makes the byte order independent of the host: 116 is stored as 74 00 00 00.
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t getLE32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}

}  // namespace

Result<Bytes> encodeMessage(std::uint32_t tag, const plistx::Dictionary& payload) {
  VK_ASSIGN_OR_RETURN(Bytes body, plistx::encodeXML(plistx::Value(payload)));
  if (body.size() > kMaxMessage - kHeaderSize)
    return fail(fmt::format("usbmux: request of {} bytes is too large", body.size()));
  Bytes msg(kHeaderSize);
  putLE32(msg.data(), static_cast<std::uint32_t>(kHeaderSize + body.size()));
  putLE32(msg.data() + 4, kProtocolVersion);
  putLE32(msg.data() + 8, kPlistMessage);
  putLE32(msg.data() + 12, tag);
  msg.insert(msg.end(), body.begin(), body.end());
  return msg;
}

Result<plistx::Dictionary> readMessage(Stream& s) {
  std::array<std::uint8_t, kHeaderSize> header{};
  VK_TRY(s.readFull(header));
  std::uint32_t length = getLE32(header.data());
  // A length below 16 would wrap around in the subtraction that sizes the body.
  if (length < kHeaderSize || length > kMaxMessage)
    return fail(fmt::format("usbmux: invalid message length {}", length));
  Bytes body(length - kHeaderSize);
  // Takes exactly the announced bytes, so whatever follows, such as tunnel data after a Connect
  // reply, stays in the stream.
  VK_TRY(s.readFull(body));
  return plistx::Decode(body);
}

}  // namespace velkaro::usbmux
