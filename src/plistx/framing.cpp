#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <span>

#include "plistx/plist.h"

namespace velkaro::plistx {

Result<void> WriteFramed(Stream& s, const Value& v) {
  auto body = encodeXML(v);
  if (!body) return failWrap("encode plist", body.error());
  // The peer refuses what we would refuse ourselves, so fail here with a clear reason.
  if (body->size() > kMaxFramed)
    return failWrap("encode plist",
                    Error(fmt::format("plist message of {} bytes exceeds limit", body->size())));
  const auto n = static_cast<std::uint32_t>(body->size());
  Bytes frame;
  frame.reserve(4 + body->size());
  frame.push_back(static_cast<std::uint8_t>(n >> 24));
  frame.push_back(static_cast<std::uint8_t>(n >> 16));
  frame.push_back(static_cast<std::uint8_t>(n >> 8));
  frame.push_back(static_cast<std::uint8_t>(n));
  frame.insert(frame.end(), body->begin(), body->end());
  // One write, so that length and body never interleave with another writer's bytes.
  return s.writeAll(frame);
}

Result<Dictionary> ReadFramed(Stream& s) {
  std::array<std::uint8_t, 4> head{};
  VK_TRY(s.readFull(head));
  const std::uint32_t n = (std::uint32_t{head[0]} << 24) | (std::uint32_t{head[1]} << 16) |
                          (std::uint32_t{head[2]} << 8) | head[3];
  // Checked before the body buffer exists: a hostile length must not cost memory.
  if (n > kMaxFramed) return fail(fmt::format("plist message of {} bytes exceeds limit", n));
  // The body grows as it arrives, so a peer that announces a large message and sends little
  // costs only what it sent.
  constexpr std::size_t kFirstChunk = 64u << 10;
  Bytes body;
  while (body.size() < n) {
    const std::size_t have = body.size();
    body.resize(have + std::min<std::size_t>(n - have, std::max(have, kFirstChunk)));
    VK_TRY(s.readFull(std::span(body).subspan(have)));
  }
  return Decode(body);
}

}  // namespace velkaro::plistx
