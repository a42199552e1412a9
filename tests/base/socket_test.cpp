#include "base/socket.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <thread>

namespace velkaro {
namespace {

using namespace std::chrono_literals;

TEST(Socket, ExpiredDeadlineGivesTimeout) {
  auto pair = streamPair();
  ASSERT_TRUE(pair);
  auto& [a, b] = *pair;
  std::array<std::uint8_t, 4> buf{};
  a->setDeadline(Clock::now() + 30ms);
  auto r = a->readFull(buf);
  ASSERT_FALSE(r);
  EXPECT_TRUE(isTimeout(r.error())) << r.error().text();
  // A deadline already in the past fails at once, also for writes that would block.
  a->setDeadline(Clock::now() - 1s);
  EXPECT_TRUE(isTimeout(a->readFull(buf).error()));
  a->clearDeadline();
  ASSERT_TRUE(b->writeAll(asBytes("ping")));
  ASSERT_TRUE(a->readFull(buf));
  EXPECT_EQ(asChars(buf), "ping");
}

TEST(Socket, CloseFromAnotherThreadWakesBlockedRead) {
  auto pair = streamPair();
  ASSERT_TRUE(pair);
  auto& [a, b] = *pair;
  std::array<std::uint8_t, 1> buf{};
  std::jthread closer([&] {
    std::this_thread::sleep_for(50ms);
    a->close();
  });
  auto r = a->readFull(buf);
  ASSERT_FALSE(r);
  EXPECT_TRUE(is(r.error(), ErrClosed)) << r.error().text();
}

TEST(Socket, PeerClosingMidMessageIsUnexpectedEOF) {
  auto pair = streamPair();
  ASSERT_TRUE(pair);
  auto& [a, b] = *pair;
  ASSERT_TRUE(b->writeAll(asBytes("ab")));
  b.reset();
  std::array<std::uint8_t, 4> buf{};
  auto r = a->readFull(buf);
  ASSERT_FALSE(r);
  EXPECT_TRUE(is(r.error(), ErrUnexpectedEOF)) << r.error().text();
}

TEST(Socket, ListenDialAndCloseWakesAccept) {
  for (std::string network : {"unix", "tcp"}) {
    SCOPED_TRACE(network);
    std::string addr =
        network == "unix"
            ? (std::filesystem::temp_directory_path() / "velkaro-base-test.sock").string()
            : "127.0.0.1:0";
    auto l = listen(network, addr);
    ASSERT_TRUE(l) << l.error().text();
    std::jthread server([&] {
      auto c = (*l)->accept();
      ASSERT_TRUE(c);
      std::array<std::uint8_t, 2> buf{};
      ASSERT_TRUE((*c)->readFull(buf));
      ASSERT_TRUE((*c)->writeAll(buf));
    });
    auto c = dial(network, (*l)->address(), 1s);
    ASSERT_TRUE(c) << c.error().text();
    ASSERT_TRUE((*c)->writeAll(asBytes("hi")));
    std::array<std::uint8_t, 2> buf{};
    ASSERT_TRUE((*c)->readFull(buf));
    EXPECT_EQ(asChars(buf), "hi");
    server.join();
    std::jthread closer([&] {
      std::this_thread::sleep_for(30ms);
      (*l)->close();
    });
    EXPECT_TRUE(is((*l)->accept().error(), ErrClosed));
  }
}

TEST(Socket, DialToNothingFails) {
  auto r = dial("unix", "/nonexistent/velkaro.sock", 1s);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().text().find("connect"), std::string::npos) << r.error().text();
}

}  // namespace
}  // namespace velkaro
