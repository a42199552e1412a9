/*
 * Reads one length-prefixed request into a dictionary, and writes one reply as a single buffer. A
 * request passes from the size check to the body, the XML test and the decoder, and the first
 * failure ends the read. No state is kept between calls except the position of the stream.
 */
#include "devsim/lockdown_wire.h"

#include <fmt/format.h>

#include <array>

#include "plistx/plist.h"

namespace velkaro::devsim {

Result<plistx::Dictionary> readLockdownRequest(Stream& s) {
  std::array<std::uint8_t, 4> h{};
  VK_TRY(s.readFull(h));
  std::uint32_t length = std::uint32_t{h[0]} << 24 | std::uint32_t{h[1]} << 16 |
                         std::uint32_t{h[2]} << 8 | std::uint32_t{h[3]};
  // Checked before the body is allocated, so a bad prefix cannot ask for more than 1 MiB.
  if (length == 0 || length > kMaxLockdownRequest)
    return fail(fmt::format("request length {} (want 1 to {})", length, kMaxLockdownRequest));
  Bytes body(length);
  // An end of stream after the prefix is a cut-off request, so it must not look like the plain
  // ErrEOF of a close between requests.
  if (auto read = s.readFull(body); !read)
    return failWrap("request body",
                    is(read.error(), ErrEOF) ? Error(ErrUnexpectedEOF) : read.error());
  if (!asChars(body).starts_with("<?xml")) return fail("request is not an XML property list");
  auto req = plistx::Decode(body);
  if (!req) return failWrap("request", req.error());
  return req;
}

Result<void> writeLockdownReply(Stream& s, const plistx::Dictionary& reply, LockdownFault fault) {
  const plistx::Value value(reply);
  auto xml = plistx::encodeXML(value);
  // What XML cannot carry (a tampered phone's control characters) goes out as a binary list,
  // which a host reads as well.
  if (!xml) xml = plistx::encodeBinary(value);
  VK_ASSIGN_OR_RETURN(Bytes body, std::move(xml));
  Bytes msg(4 + body.size());
  auto n = static_cast<std::uint32_t>(body.size());
  for (int i = 0; i < 4; ++i) msg[i] = static_cast<std::uint8_t>(n >> (24 - 8 * i));
  std::copy(body.begin(), body.end(), msg.begin() + 4);
  if (fault != LockdownFault::DropMidReply) return s.writeAll(msg);
  // The prefix still announces the whole body: for 100 bytes the host is told 100, receives 50 and
  // then sees the close.
  msg.resize(4 + body.size() / 2);
  VK_TRY(s.writeAll(msg));
  s.close();
  return {};
}

}  // namespace velkaro::devsim
