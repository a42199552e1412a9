// A deliberately careless multiplexer client for the simulator's tests: it frames whatever it is
// given, so requests the real client would never send can be tried.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

#include "base/socket.h"
#include "plistx/plist.h"

namespace velkaro::devsim::testing {

// The length word is absent because send() works it out from the payload. The other three words go
// out exactly as given, so a test can put any value in them.
struct RawHeader {
  std::uint32_t version = 1;
  std::uint32_t type = 8;
  std::uint32_t tag = 1;
};

// Taking `d` by value lets the caller's request stay as it was.
inline plistx::Dictionary clientFields(plistx::Dictionary d) {
  d.emplace("ClientVersionString", "test-1.0");
  d.emplace("ProgName", "test");
  d.emplace("kLibUSBMuxVersion", 3);
  return d;
}

inline Bytes xml(const plistx::Dictionary& d) {
  return plistx::encodeXML(plistx::Value(d)).value();
}

class RawClient {
 public:
  explicit RawClient(const std::string& socketAddress) {
    std::string path = socketAddress.substr(socketAddress.find("://") + 3);
    stream = dial("unix", path, std::chrono::seconds(5)).value();
  }

  void send(RawHeader h, ByteView payload) {
    // The message length counts the 16 header bytes, so an empty payload still gives 16.
    Bytes msg(16 + payload.size());
    std::uint32_t fields[] = {static_cast<std::uint32_t>(msg.size()), h.version, h.type, h.tag};
    // Shifting out one byte at a time gives little-endian words on any host: a length of 20 goes
    // out as 14 00 00 00.
    for (int f = 0; f < 4; ++f)
      for (int i = 0; i < 4; ++i) msg[4 * f + i] = static_cast<std::uint8_t>(fields[f] >> (8 * i));
    std::copy(payload.begin(), payload.end(), msg.begin() + 16);
    ASSERT_TRUE(stream->writeAll(msg));
  }

  // The reply's payload and tag.
  std::pair<plistx::Dictionary, std::uint32_t> receive() {
    std::array<std::uint8_t, 16> h{};
    DeadlineScope deadline(*stream, std::chrono::seconds(5));
    EXPECT_TRUE(stream->readFull(h));
    auto le = [&](int at) {
      return std::uint32_t{h[at]} | std::uint32_t{h[at + 1]} << 8 | std::uint32_t{h[at + 2]} << 16 |
             std::uint32_t{h[at + 3]} << 24;
    };
    // The length word includes the header already read, so a length of 20 leaves 4 bytes of body.
    Bytes body(le(0) - 16);
    EXPECT_TRUE(stream->readFull(body));
    return {plistx::Decode(body).value(), le(12)};
  }

  // One request, then one reply, with the default version and type. The reply's tag is dropped, so
  // a test that checks it must call send() and receive() itself.
  plistx::Dictionary exchange(const plistx::Dictionary& request, std::uint32_t tag = 1) {
    send({.tag = tag}, xml(clientFields(request)));
    return receive().first;
  }

  std::unique_ptr<Stream> stream;
};

inline plistx::Dictionary result(std::int64_t n) {
  return {{"MessageType", "Result"}, {"Number", n}};
}

}  // namespace velkaro::devsim::testing
