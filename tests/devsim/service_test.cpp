// What the simulated service keeps and does over time: pair records and BUID on disk, scheduled
// attaches and detaches, per-phone port handlers and broken replies.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

#include "devsim/harness.h"
#include "devsim/pair_store.h"
#include "raw_client.h"
#include "support/simulator_test.h"
#include "usbmux/conn.h"
#include "usbmux/listen.h"

namespace velkaro::devsim {
namespace {

using testing::RawClient;
using testing::result;
using testing::xml;

// Gives each test an empty folder of its own and deletes it afterwards. The fixtures below are
// aliases of it, so they differ only in the name their tests are listed under.
class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so it needs a writable string, and `dir` can
    // be set only after the call.
    std::string t =
        (std::filesystem::temp_directory_path() / "velkaro-devsim-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(t.data()), nullptr);
    dir = t;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

using PairStoreFolder = TempDir;

// The first store is destroyed before the second opens the same folder, so the BUID and the record
// can only come from disk. After the removal, a read gives nullopt, which tells a missing record
// from an empty one.
TEST_F(PairStoreFolder, KeepsBUIDAndRecordsAcrossRestarts) {
  std::string buid;
  {
    PairStore store(dir);
    buid = store.buid().value();
    ASSERT_TRUE(store.save("00008110-001A2B3C4D5E801E", asBytes("record")));
  }
  PairStore again(dir);
  EXPECT_EQ(again.buid().value(), buid);
  EXPECT_EQ(again.read("00008110-001A2B3C4D5E801E"),
            Bytes(asBytes("record").begin(), asBytes("record").end()));
  EXPECT_TRUE(again.remove("00008110-001A2B3C4D5E801E"));
  EXPECT_EQ(again.read("00008110-001A2B3C4D5E801E"), std::nullopt);
}

TEST(Service, ReadPairRecordGivesBackWhatAnotherToolStored) {
  auto h = Harness::start().value();
  // A record in binary form, as another tool may have left it in the folder.
  Bytes binary = plistx::encodeBinary(plistx::Value(plistx::Dictionary{{"HostID", "H"}})).value();
  ASSERT_TRUE(h->sim().pairs().save("ABC", binary));
  // The raw client shows the reply dictionary itself. Comparing all of it proves that the stored
  // bytes come back unchanged, still in binary form, with no other keys beside them.
  RawClient client(h->socketAddress());
  EXPECT_EQ(client.exchange({{"MessageType", "ReadPairRecord"}, {"PairRecordID", "ABC"}}),
            (plistx::Dictionary{{"PairRecordData", binary}}));
}

using Schedule = TempDir;

// Device 7 is attached from the start. Device 8 begins detached, attaches at 1 s and detaches at
// 1.5 s. The listener has to be running before that last change, since the loop below ends on the
// detach event.
TEST_F(Schedule, FixtureAttachesAndDetachesOverTime) {
  std::filesystem::create_directories(dir / "phones" / "late");
  std::ofstream(dir / "phones" / "late" / "phone.json") << R"({
    "udid": "00008030-000A1B2C3D4E802E", "name": "Cleo's iPhone",
    "connections": [
      {"type": "USB", "deviceId": 7},
      {"type": "USB", "deviceId": 8, "attached": false,
       "schedule": [{"at": "1s", "event": "attach"}, {"at": "1500ms", "event": "detach"}]}
    ]})";
  auto h = Harness::start(dir).value();
  std::stop_source ctx;
  auto events = usbmux::Listen(devsim::clientOf(*h), ctx.get_token()).value();
  // Ends the wait if a scheduled change never comes.
  std::jthread watchdog([&](std::stop_token st) {
    std::mutex m;
    std::condition_variable_any cv;
    std::unique_lock lock(m);
    // The predicate is never true, so the wait returns false after ten seconds and also when the
    // jthread's destructor asks it to stop. Both ways stop the listener, which does no harm once
    // the loop is over. The thread is declared after `ctx` and `events`, so it is joined before
    // either is destroyed.
    if (!cv.wait_for(lock, st, std::chrono::seconds(10), [] { return false; })) ctx.request_stop();
  });
  std::vector<std::pair<bool, std::int64_t>> seen;
  // Ends at the first detach, or when receive() gives nothing because the watchdog stopped the
  // listener. In that case `seen` is too short and the comparison fails.
  while (auto e = events->receive()) {
    seen.emplace_back(e->Attached, e->Device.DeviceID);
    if (!e->Attached) break;
  }
  using P = std::pair<bool, std::int64_t>;
  EXPECT_EQ(seen, (std::vector<P>{{true, 7}, {true, 8}, {false, 8}}));
}

TEST(Service, PortHandlersPerPhoneComeFirst) {
  auto h = Harness::start().value();
  // The inner lambda copies `c`, because the handler runs long after this call has returned. It
  // writes one letter, which tells the test which handler was chosen.
  auto answer = [](char c) {
    return [c](const Phone&, Stream& s) {
      (void)s.writeAll(ByteView(reinterpret_cast<const std::uint8_t*>(&c), 1));
    };
  };
  h->sim().servePort(7, answer('G'));
  // Same port, but for one phone only. Device 3 must get 'B' from this handler, while device 1
  // still falls back to the general 'G'.
  h->sim().servePort(7, answer('B'), "3d2f0c6a9b8e7d1c5f4a3b2e1d0c9b8a7f6e5d4c");
  const usbmux::Settings mux = devsim::clientOf(*h);
  for (auto [deviceId, want] : {std::pair{1, 'G'}, std::pair{3, 'B'}}) {
    auto s = usbmux::ConnectPort(mux, deviceId, 7);
    ASSERT_TRUE(s) << s.error().text();
    std::array<std::uint8_t, 1> got{};
    ASSERT_TRUE((*s)->readFull(got));
    EXPECT_EQ(static_cast<char>(got[0]), want);
  }
}

TEST(Service, InjectedFaultsBreakReplies) {
  auto h = Harness::start().value();
  struct Case {
    Fault fault;
    const char* wantPrefix;
    const ErrorKind* wantKind;
  };
  // The length in the first row is 64 MiB plus one byte. Every text starts with the empty prefix
  // of the last row, so there only the error kind decides.
  const Case cases[] = {
      {Fault::OversizeLength, "usbmux: invalid message length 67108865", nullptr},
      {Fault::NotPlist, "decode plist: ", nullptr},
      {Fault::DropMidReply, "", &ErrUnexpectedEOF},
  };
  usbmux::Settings endpoint;
  endpoint.Address = {"unix", (h->folder() / "usbmuxd").string()};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wantPrefix);
    // Each fault is set before dialling and is used up by the next exchange. Fresh connections
    // keep a broken stream from spoiling the check that follows.
    h->sim().injectFault(c.fault);
    auto r = usbmux::Dial(endpoint).value()->ListDevices();
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().text().starts_with(c.wantPrefix)) << r.error().text();
    if (c.wantKind) {
      EXPECT_TRUE(is(r.error(), *c.wantKind)) << r.error().text();
    }
    // One-shot: the next exchange is whole again.
    EXPECT_TRUE(usbmux::Dial(endpoint).value()->ListDevices());
  }
}

}  // namespace
}  // namespace velkaro::devsim
