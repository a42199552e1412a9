// What goes on the wire, and how the client takes replies that are malformed or cut short.
#include <gtest/gtest.h>

#include <thread>

#include "fake_peer.h"
#include "usbmux/errors.h"
#include "usbmux/settings.h"

namespace velkaro::usbmux {
namespace {

using testing::at;
using testing::FakePeer;
using testing::frame;

TEST(Framing, RequestsCarryHeaderTagsAndClientFields) {
  struct Case {
    const char* name;
    Settings settings;
    bool wantBundle;
  };
  const Case cases[] = {
      {"program settings", {addressFrom(""), "velkaro", "app.velkaro.inspector"}, true},
      {"defaults", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakePeer p(c.settings);
    p.reply({{"DeviceList", plistx::Array{}}});
    p.reply({{"BUID", "A-B"}});
    ASSERT_TRUE(p.conn->ListDevices());
    ASSERT_TRUE(p.conn->ReadBUID());

    for (std::uint32_t wantTag : {1u, 2u}) {
      auto r = p.take();
      EXPECT_EQ(r.tag, wantTag);
      EXPECT_EQ(r.version, 1u);
      EXPECT_EQ(r.type, 8u);
      EXPECT_EQ(at(r.body, "ClientVersionString"), plistx::Value(c.settings.ProgName + "-1.0"));
      EXPECT_EQ(at(r.body, "ProgName"), plistx::Value(c.settings.ProgName));
      EXPECT_EQ(at(r.body, "kLibUSBMuxVersion"), plistx::Value(3));
      EXPECT_EQ(r.body.contains("BundleID"), c.wantBundle);
    }
  }
}

TEST(Framing, ConnectSwapsPortAndHandsOverTheStream) {
  FakePeer p;
  p.reply({{"MessageType", "Result"}, {"Number", 0}});
  auto tunnel = p.conn->Connect(7, 62078);
  ASSERT_TRUE(tunnel) << tunnel.error().text();

  auto r = p.take();
  EXPECT_EQ(at(r.body, "MessageType"), plistx::Value("Connect"));
  EXPECT_EQ(at(r.body, "DeviceID"), plistx::Value(7));
  EXPECT_EQ(at(r.body, "PortNumber"), plistx::Value(32498));

  p.send(asBytes("ping"));
  std::array<std::uint8_t, 4> got{};
  ASSERT_TRUE((*tunnel)->readFull(got));
  EXPECT_EQ(asChars(got), "ping");
  // The connection now belongs to the tunnel; another request must not touch it.
  EXPECT_FALSE(p.conn->ReadBUID());
}

TEST(Framing, ReplyLengthBounds) {
  struct Case {
    std::uint32_t length;
    const char* wantError;
  };
  const Case cases[] = {
      {0, "usbmux: invalid message length 0"},
      {15, "usbmux: invalid message length 15"},
      {67'108'865, "usbmux: invalid message length 67108865"},
      {0xffffffff, "usbmux: invalid message length 4294967295"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    FakePeer p;
    // Only the header arrives: a client that waited for the body would time out instead.
    p.send(frame(c.length, {}));
    auto r = p.conn->ListDevices();
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text(), c.wantError);
  }
}

TEST(Framing, LargestReplyIsAccepted) {
  constexpr std::uint32_t kLargest = 67'108'864;
  // A reply padded with trailing white space (allowed after an XML document) to fill the message
  // to the byte.
  Bytes body =
      plistx::encodeXML(plistx::Value(plistx::Dictionary{{"DeviceList", plistx::Array{}}})).value();
  body.resize(kLargest - 16, ' ');

  FakePeer p;
  std::jthread writer([&] { p.send(frame(kLargest, body)); });
  auto r = p.conn->ListDevices();
  ASSERT_TRUE(r) << r.error().text();
  EXPECT_TRUE(r->empty());
}

TEST(Framing, BrokenReplies) {
  struct Case {
    const char* name;
    Bytes wire;
    const char* wantPrefix;  // of the error text
    const ErrorKind* wantKind;
  };
  Bytes cut = testing::message({{"DeviceList", plistx::Array{}}});
  cut.resize(cut.size() - 5);
  const Case cases[] = {
      {"body is no property list", frame(16 + 9, asBytes("not plist")), "decode plist: ", nullptr},
      {"empty body", frame(16, {}), "decode plist: ", nullptr},
      {"closed mid-header", Bytes{0x20, 0, 0}, "", &ErrUnexpectedEOF},
      {"closed mid-body", cut, "", &ErrUnexpectedEOF},
      {"closed before replying", {}, "", &ErrEOF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakePeer p;
    std::jthread script([&] {
      p.take();
      if (!c.wire.empty()) p.send(c.wire);
      p.peer->close();
    });
    auto r = p.conn->ListDevices();
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().text().starts_with(c.wantPrefix)) << r.error().text();
    if (c.wantKind) {
      EXPECT_TRUE(is(r.error(), *c.wantKind)) << r.error().text();
    }
  }
}

}  // namespace
}  // namespace velkaro::usbmux
