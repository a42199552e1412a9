// A scripted multiplexer on the far end of an in-process stream pair: replies are queued in the
// socket buffer before the client asks, and the requests the client sent are read back after.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "base/socket.h"
#include "plistx/plist.h"
#include "usbmux/conn.h"

namespace velkaro::usbmux::testing {

// The header words stand in the order in which they travel, each four bytes, little-endian.
struct SentRequest {
  std::uint32_t length = 0, version = 0, type = 0, tag = 0;
  plistx::Dictionary body;
};

// The length is passed separately from the body, so a test can announce a size that does not match
// what follows. The words after it are fixed: version 1, type 8, tag 0.
inline Bytes frame(std::uint32_t length, ByteView body) {
  Bytes out(16 + body.size());
  auto put = [&](int at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  put(0, length);
  put(4, 1);
  put(8, 8);
  put(12, 0);
  std::copy(body.begin(), body.end(), out.begin() + 16);
  return out;
}

inline Bytes message(const plistx::Dictionary& d) {
  Bytes body = plistx::encodeXML(plistx::Value(d)).value();
  // The length counts the 16 header bytes too, so a body of 200 bytes is announced as 216.
  return frame(static_cast<std::uint32_t>(16 + body.size()), body);
}

// Owns both ends of the pair, so the peer can be read or closed apart from the connection.
struct FakePeer {
  std::unique_ptr<Conn> conn;
  std::unique_ptr<Stream> peer;

  explicit FakePeer(Settings settings = {}) {
    auto pair = streamPair().value();
    conn = std::make_unique<Conn>(std::move(pair.first), std::move(settings));
    peer = std::move(pair.second);
  }

  void send(ByteView bytes) { ASSERT_TRUE(peer->writeAll(bytes)); }
  void reply(const plistx::Dictionary& d) { send(message(d)); }

  // Takes one request per call, in the order sent. The client must have sent it already, or the
  // read waits.
  SentRequest take() {
    std::array<std::uint8_t, 16> h{};
    EXPECT_TRUE(peer->readFull(h));
    auto le = [&](int at) {
      return std::uint32_t{h[at]} | std::uint32_t{h[at + 1]} << 8 | std::uint32_t{h[at + 2]} << 16 |
             std::uint32_t{h[at + 3]} << 24;
    };
    SentRequest r{le(0), le(4), le(8), le(12), {}};
    // Removes the header from the announced length: 216 leaves 200 bytes to read.
    Bytes body(r.length - 16);
    EXPECT_TRUE(peer->readFull(body));
    r.body = plistx::Decode(body).value();
    return r;
  }
};

inline const plistx::Value& at(const plistx::Dictionary& d, const char* key) {
  // Static, so that the reference returned for an absent key stays valid after the call.
  static const plistx::Value none;
  auto it = d.find(key);
  return it == d.end() ? none : it->second;
}

}  // namespace velkaro::usbmux::testing
