// AFC: the packets it sends, the answers it refuses (which break it), device status answers
// (which do not), and how listings, file information and reads are taken apart.
#include "services/afc.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "afc_wire.h"
#include "fake_afc.h"
#include "services/errors.h"
#include "streams.h"

namespace velkaro::services {
namespace {

using testing::AnswerSpec;
using ::testing::ElementsAre;
using testing::encodeAnswer;
using ::testing::IsEmpty;
using testing::le64;
using testing::nulJoined;
using testing::Pipe;
using testing::RecordingStream;
using testing::status;
using testing::takeRequest;

void queue(Stream& device, const AnswerSpec& a) { ASSERT_TRUE(device.writeAll(encodeAnswer(a))); }

Bytes bytesOf(std::string_view s) { return Bytes(s.begin(), s.end()); }

TEST(AFC, RequestPackets) {
  Pipe p;
  AFC afc = NewAFC(std::move(p.client));
  queue(*p.device, {1, 4, {}, nulJoined({"a"})});
  queue(*p.device, {2, 2, {}, nulJoined({"st_size", "3"})});
  queue(*p.device, {3, 14, le64(0x1122334455667788), {}});
  queue(*p.device, {4, 6, {}, bytesOf("abc")});
  queue(*p.device, {5, 6, {}, {}});
  queue(*p.device, {6, afc::OpStatus, status(0), {}});
  ASSERT_TRUE(afc.ReadDir("/Analytics"));
  ASSERT_TRUE(afc.Stat("/a"));
  auto contents = afc.ReadFile("/a", 100);
  ASSERT_TRUE(contents) << contents.error().text();

  Bytes openParams = le64(1);
  for (char c : std::string_view("/a")) openParams.push_back(static_cast<std::uint8_t>(c));
  openParams.push_back(0);
  Bytes handle = le64(0x1122334455667788);
  Bytes readParams = handle;
  for (std::uint8_t b : le64(1 << 20)) readParams.push_back(b);
  struct Want {
    std::uint64_t op;
    Bytes params;
  };
  const Want wants[] = {
      {3, nulJoined({"/Analytics"})},
      {10, nulJoined({"/a"})},
      {13, openParams},
      {15, readParams},
      {15, readParams},
      {20, handle},
  };
  std::uint64_t number = 1;
  for (const Want& w : wants) {
    SCOPED_TRACE(number);
    auto r = takeRequest(*p.device);
    EXPECT_EQ(asChars(ByteView(r.header).first(8)), "CFA6LPAA");
    EXPECT_EQ(r.number, number++);
    EXPECT_EQ(r.op, w.op);
    EXPECT_EQ(r.params, w.params);
    EXPECT_EQ(r.thisLength, 40 + w.params.size());
    EXPECT_EQ(r.entire, r.thisLength) << "requests carry no data";
  }
  EXPECT_EQ(p.wire->writes.load(), 6) << "header and parameters go in one write";
}

TEST(AFC, BrokenByAnswersOutOfProtocol) {
  struct Case {
    const char* name;
    int goodFirst;  // answers that succeed before the bad one
    AnswerSpec bad;
    const char* wantText;
  };
  const std::uint64_t max = 64u << 20;
  const Case cases[] = {
      {"bad magic", 0, {1, 4, {}, {}, "CFA6LPAB"}, "afc readdir /: afc: bad magic"},
      {"answer to another packet",
       7,
       {7, 4, {}, {}},
       "afc readdir /: afc: reply to packet 7, expected 8"},
      {"header length below 40",
       0,
       {1, 4, {}, {}, "CFA6LPAA", 40, 39},
       "afc readdir /: afc: bad packet lengths 39/40"},
      {"entire length below header length",
       0,
       {1, 4, {}, {}, "CFA6LPAA", 40, 48},
       "afc readdir /: afc: bad packet lengths 48/40"},
      {"entire length past 64 MiB",
       0,
       {1, 4, {}, {}, "CFA6LPAA", max + 1, 40},
       "afc readdir /: afc: bad packet lengths 40/67108865"},
      {"status without its code",
       0,
       {1, afc::OpStatus, Bytes{0, 0, 0}, {}},
       "afc readdir /: afc: short status"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pipe p;
    RecordingStream* wire = p.wire;
    AFC afc = NewAFC(std::move(p.client));
    for (int i = 1; i <= c.goodFirst; ++i) queue(*p.device, {std::uint64_t(i), 4, {}, {}});
    queue(*p.device, c.bad);
    for (int i = 0; i < c.goodFirst; ++i) ASSERT_TRUE(afc.ReadDir("/"));
    auto got = afc.ReadDir("/");
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().text(), c.wantText);
    EXPECT_TRUE(afc.Broken());
    EXPECT_EQ(as<AFCError>(got.error()), nullptr);

    const int writes = wire->writes.load();
    auto later = afc.Stat("/x");
    ASSERT_FALSE(later);
    EXPECT_TRUE(is(later.error(), ErrServiceUnusable));
    EXPECT_EQ(later.error().text(),
              "afc stat /x: service connection unusable after an earlier error");
    EXPECT_EQ(wire->writes.load(), writes);
  }
}

TEST(AFC, AnswerCutShortOfItsLengthsBreaksTheClient) {
  Pipe p;
  AFC afc = NewAFC(std::move(p.client));
  std::thread device([&] {
    takeRequest(*p.device);
    queue(*p.device, {1, 4, {}, Bytes(10, 'x'), "CFA6LPAA", 64u << 20, 40});
    p.device->close();
  });
  auto got = afc.ReadDir("/");
  device.join();
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error().text(), "afc readdir /: unexpected EOF");
  EXPECT_TRUE(afc.Broken());
}

TEST(AFC, DeviceStatusKeepsTheClientUsable) {
  Pipe p;
  AFC afc = NewAFC(std::move(p.client));
  queue(*p.device, {1, afc::OpStatus, status(8), {}});
  queue(*p.device, {2, afc::OpStatus, status(0), {}});
  queue(*p.device, {3, 4, {}, nulJoined({"Analytics-2026-01-01-000000.ips"})});
  auto missing = afc.Stat("/nowhere");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().text(), "afc stat /nowhere: afc status 8");
  ASSERT_NE(as<AFCError>(missing.error()), nullptr);
  EXPECT_EQ(as<AFCError>(missing.error())->Code, 8u);
  EXPECT_FALSE(afc.Broken());

  auto empty = afc.ReadDir("/empty");
  ASSERT_TRUE(empty) << empty.error().text();
  EXPECT_THAT(*empty, IsEmpty()) << "status 0 is success without names";
  auto names = afc.ReadDir("/");
  ASSERT_TRUE(names) << names.error().text();
  EXPECT_THAT(*names, ElementsAre("Analytics-2026-01-01-000000.ips"));
}

TEST(AFC, ReadDirKeepsTheDeviceOrderWithoutDotsAndEmptyNames) {
  Pipe p;
  AFC afc = NewAFC(std::move(p.client));
  Bytes data = nulJoined({"b", ".", "", "a", "..", "..."});
  data.pop_back();  // the last name without its NUL
  queue(*p.device, {1, 4, {}, data});
  auto names = afc.ReadDir("/");
  ASSERT_TRUE(names) << names.error().text();
  EXPECT_THAT(*names, ElementsAre("b", "a", "..."));
}

TEST(AFC, StatReadsSizeTimeAndKind) {
  using std::chrono::nanoseconds;
  using std::chrono::system_clock;
  struct Case {
    const char* name;
    Bytes data;
    FileInfo want;
  };
  const Case cases[] = {
      {"file",
       nulJoined({"st_size", "1048577", "st_mtime", "1793589322123456789", "st_ifmt", "S_IFREG"}),
       {1048577,
        system_clock::time_point(
            std::chrono::duration_cast<system_clock::duration>(nanoseconds(1793589322123456789))),
        false}},
      {"folder", nulJoined({"st_ifmt", "S_IFDIR", "st_size", "96"}), {96, {}, true}},
      {"size that does not parse",
       nulJoined({"st_size", "12k", "st_ifmt", "S_IFREG"}),
       {0, {}, false}},
      {"odd last piece and other keys",
       nulJoined({"st_nlink", "1", "st_size", "5", "st_ifmt"}),
       {5, {}, false}},
      {"nothing", {}, {0, {}, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pipe p;
    AFC afc = NewAFC(std::move(p.client));
    queue(*p.device, {1, 2, {}, c.data});
    auto info = afc.Stat("/f");
    ASSERT_TRUE(info) << info.error().text();
    EXPECT_EQ(info->Size, c.want.Size);
    EXPECT_EQ(info->Modified, c.want.Modified);
    EXPECT_EQ(info->IsDir, c.want.IsDir);
  }
}

// Serves `afc` on the device end of a pipe while the test reads through the client end.
struct Served {
  testing::FakeAFC afc;
  std::unique_ptr<Stream> device;
  std::thread server;
  std::optional<AFC> client;

  Served(std::function<void(testing::FakeAFC&)> setUp) {
    setUp(afc);
    Pipe p;
    device = std::move(p.device);
    client.emplace(NewAFC(std::move(p.client)));
    server = std::thread([this] { afc.serve(*device); });
  }
  ~Served() {
    client.reset();
    server.join();
    EXPECT_THAT(afc.problems(), IsEmpty());
  }
};

TEST(AFC, ReadFileGathersChunksUpToTheLimit) {
  Bytes contents(2 * (1 << 20) + 4096);
  for (std::size_t i = 0; i < contents.size(); ++i) contents[i] = static_cast<std::uint8_t>(i * 7);
  struct Case {
    const char* name;
    std::uint64_t limit;
    std::size_t want;
  };
  const Case cases[] = {
      {"whole file", 32u << 20, contents.size()},
      {"limit inside the second chunk keeps it whole", (1u << 20) + 1, 2u << 20},
      {"limit on a chunk boundary", 1u << 20, 1u << 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Served s([&](testing::FakeAFC& a) { a.files["/log"] = {contents, 0, {}}; });
    auto got = s.client->ReadFile("/log", c.limit);
    ASSERT_TRUE(got) << got.error().text();
    ASSERT_EQ(got->size(), c.want);
    EXPECT_TRUE(std::equal(got->begin(), got->end(), contents.begin()));
    EXPECT_EQ(s.afc.openHandles(), 0) << "the handle is closed";
  }
}

TEST(AFC, ReadFileFailures) {
  struct Case {
    const char* name;
    std::vector<AnswerSpec> answers;
    const char* wantText;
    bool wantClose;  // a close request follows
  };
  const Case cases[] = {
      {"open refused", {{1, afc::OpStatus, status(8), {}}}, "afc open /log: afc status 8", false},
      {"open without a handle", {{1, 14, Bytes{1, 2, 3}, {}}}, "afc open /log: no handle", false},
      {"read refused",
       {{1, 14, le64(5), {}}, {2, afc::OpStatus, status(7), {}}, {3, afc::OpStatus, status(0), {}}},
       "afc read /log: afc status 7",
       true},
      {"read after some data",
       {{1, 14, le64(5), {}}, {2, 6, {}, Bytes(10, 1)}, {3, 6, {}, {}, "XXXXXXXX"}},
       "afc read /log: afc: bad magic",
       false},
      {"read answered with more than was asked",
       {{1, 14, le64(5), {}}, {2, 6, {}, Bytes((1u << 20) + 1, 1)}},
       "afc read /log: afc: answer of 1048577 bytes to a read of 1048576",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pipe p;
    AFC afc = NewAFC(std::move(p.client));
    // Queued from another thread: an answer larger than the pipe holds waits for the reader.
    std::thread device([&] {
      for (const AnswerSpec& a : c.answers) queue(*p.device, a);
    });
    auto got = afc.ReadFile("/log", 32u << 20);
    device.join();
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().text(), c.wantText);
    std::vector<std::uint64_t> ops;
    afc.Close();
    for (;;) {
      Bytes header(40);
      if (!p.device->readFull(header)) break;
      ops.push_back(afc::getLE64(header, 32));
      Bytes params(afc::getLE64(header, 16) - 40);
      ASSERT_TRUE(p.device->readFull(params));
    }
    EXPECT_EQ(!ops.empty() && ops.back() == afc::OpFileClose, c.wantClose);
  }
}

}  // namespace
}  // namespace velkaro::services
