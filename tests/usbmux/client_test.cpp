// The client's operations against the simulator, end to end over a Unix socket.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "usbmux/conn.h"
#include "usbmux/errors.h"
#include "with_simulator.h"

namespace velkaro::usbmux {
namespace {

using testing::kAnna;
using testing::kBen;
using testing::kClara;
using Client = testing::WithSimulator;

// Device 2 comes last despite its lower ID, because it is a network connection. The same phone
// appears twice, once for each way it is connected, under different IDs.
TEST_F(Client, ListDevicesPutsUSBFirst) {
  auto devices = ListDevices(mux);
  ASSERT_TRUE(devices) << devices.error().text();
  std::vector<Device> want{
      {1, kAnna, "USB"}, {3, kBen, "USB"}, {4, kClara, "USB"}, {2, kAnna, "Network"}};
  EXPECT_EQ(*devices, want);

  // Detaching works by connection ID, so removing 1 leaves the same phone's network entry in the
  // list.
  ASSERT_TRUE(sim().detach(1));
  ASSERT_TRUE(sim().detach(3));
  ASSERT_TRUE(sim().detach(4));
  devices = ListDevices(mux);
  ASSERT_TRUE(devices);
  EXPECT_EQ(*devices, (std::vector<Device>{{2, kAnna, "Network"}}));
}

// Nothing in the process names the service: two clients reach two multiplexers side by side.
TEST_F(Client, TwoMultiplexersAtOnceEachListTheirOwnPhones) {
  auto other = devsim::Harness::start();  // every sample phone, not only the first three
  ASSERT_TRUE(other) << other.error().text();
  const Settings otherMux = devsim::clientOf(**other);
  ASSERT_NE(otherMux.Address, mux.Address);
  // Done on this test's simulator alone. Its list shrinks from four entries to three, while the
  // phone with ID 3 here must still appear in the other one.
  ASSERT_TRUE(sim().detach(3));

  auto here = ListDevices(mux);
  auto there = ListDevices(otherMux);
  ASSERT_TRUE(here) << here.error().text();
  ASSERT_TRUE(there) << there.error().text();
  EXPECT_EQ(here->size(), 3u);
  EXPECT_GT(there->size(), 4u);
  EXPECT_TRUE(std::ranges::any_of(*there, [](const Device& d) { return d.UDID == kBen; }));
  // The fixture's TearDown looks only at its own harness, so the second simulator's protocol
  // errors are checked here.
  EXPECT_EQ((*other)->sim().takeProtocolErrors(), std::vector<std::string>{});
}

TEST_F(Client, BUIDIsStable) {
  // Each read dials a connection of its own, so equal results show that the identifier belongs to
  // the service and not to the connection.
  auto first = Dial(mux).value()->ReadBUID();
  auto second = Dial(mux).value()->ReadBUID();
  ASSERT_TRUE(first) << first.error().text();
  ASSERT_TRUE(second) << second.error().text();
  EXPECT_EQ(*first, *second);
  // The length of a UUID in text form, 32 hex digits and 4 hyphens; the next check demands
  // upper-case digits.
  EXPECT_EQ(first->size(), 36u);
  EXPECT_EQ(first->find_first_of("abcdef"), std::string::npos);
}

TEST_F(Client, PairRecordRoundTrip) {
  PairRecord record{
      .HostID = "5E2B7C1A-9D4F-4E3B-8A61-2C0F7D9E1B34",
      .SystemBUID = Dial(mux).value()->ReadBUID().value(),
      .HostCertificate = Bytes{'c', 'e', 'r', 't'},
      .HostPrivateKey = Bytes{'k', 'e', 'y'},
      .DeviceCertificate = Bytes{'d'},
      .RootCertificate = Bytes{'r'},
      .RootPrivateKey = Bytes{'R'},
      .EscrowBag = Bytes{0, 1, 2, 0xff},
      .WiFiMACAddress = "a4:c3:f0:12:34:56",
  };
  // Read before anything is saved: a missing record has its own error identity, which callers can
  // tell from other failures.
  auto missing = Dial(mux).value()->ReadPairRecord(kAnna);
  ASSERT_FALSE(missing);
  EXPECT_TRUE(is(missing.error(), ErrNoPairRecord)) << missing.error().text();

  auto saved = Dial(mux).value()->SavePairRecord(kAnna, 1, record);
  ASSERT_TRUE(saved) << saved.error().text();
  // The service keeps the record in a file named after the UDID, inside this harness's own folder.
  EXPECT_TRUE(std::filesystem::exists(harness->pairsFolder() / (std::string(kAnna) + ".plist")));
  auto read = Dial(mux).value()->ReadPairRecord(kAnna);
  ASSERT_TRUE(read) << read.error().text();
  // Compares every field, so the zero and 0xff bytes of the escrow bag must survive the trip as
  // binary data.
  EXPECT_EQ(*read, record);
}

TEST_F(Client, ConnectPort) {
  // A port that answers with what it was sent, standing in for a device service.
  sim().servePort(5000, [](const devsim::Phone&, Stream& s) {
    // Five bytes, the length of "hello" below. The handler echoes once and returns.
    std::array<std::uint8_t, 5> buf{};
    if (s.readFull(buf)) (void)s.writeAll(buf);
  });

  // On success the connection stops speaking the multiplexer's protocol and carries the service's
  // raw bytes.
  auto tunnel = ConnectPort(mux, 1, 5000);
  ASSERT_TRUE(tunnel) << tunnel.error().text();
  ASSERT_TRUE((*tunnel)->writeAll(asBytes("hello")));
  std::array<std::uint8_t, 5> echo{};
  ASSERT_TRUE((*tunnel)->readFull(echo));
  EXPECT_EQ(asChars(echo), "hello");

  struct Case {
    std::int64_t deviceId;
    std::uint16_t port;
    const char* wantText;
  };
  // Device 3 was attached until now and 99 does not exist, yet both get the same refusal. Port
  // 5001 on the attached device 1 has no handler, which gives the other refusal.
  ASSERT_TRUE(sim().detach(3));
  const Case refusals[] = {
      {1, 5001, "usbmux Connect: connection refused by device (3)"},
      {3, 5000, "usbmux Connect: device not connected (2)"},
      {99, 5000, "usbmux Connect: device not connected (2)"},
  };
  for (const Case& c : refusals) {
    SCOPED_TRACE(c.wantText);
    auto r = ConnectPort(mux, c.deviceId, c.port);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text(), c.wantText);
  }
}

// Uses no fixture, since the path does not exist and no simulator is needed.
TEST(Dial, UnreachableServiceWrapsBothCauses) {
  Settings nowhere;
  nowhere.Address = {"unix", "/nonexistent/velkaro/usbmuxd"};
  auto r = Dial(nowhere);
  ASSERT_FALSE(r);
  const Error& err = r.error();
  EXPECT_TRUE(is(err, ErrNotReachable));
  EXPECT_TRUE(err.text().starts_with(
      "usbmuxd is not reachable (unix /nonexistent/velkaro/usbmuxd): connect: "))
      << err.text();
  // The second cause is the socket's own error. Its text must equal what follows "): " in the
  // whole message, so the substring starts three characters after that match, at "connect: ".
  ASSERT_EQ(err.causes().size(), 2u);
  EXPECT_EQ(err.causes()[1].text(), err.text().substr(err.text().find("): ") + 3));

  auto listed = ListDevices(nowhere);
  ASSERT_FALSE(listed);
  // ListDevices dials for itself and keeps the identity of the dial error.
  EXPECT_TRUE(is(listed.error(), ErrNotReachable));
}

}  // namespace
}  // namespace velkaro::usbmux
