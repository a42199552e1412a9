/*
 * Exercises sockets over connected pairs and real listeners: deadlines, closes from another
 * thread, a peer that leaves mid-message and dials that fail. Errors are told apart by kind, so a
 * timeout, a local close and a lost peer must stay distinct. Helper threads sleep before closing
 * so that the main thread is normally blocked by then, and each is declared after the sockets it
 * uses, so its jthread joins before they are destroyed.
 */
#include "base/socket.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace velkaro {
namespace {

using namespace std::chrono_literals;

TEST(Socket, ExpiredDeadlineGivesTimeout) {
  auto pair = streamPair();
  ASSERT_TRUE(pair);
  auto& [a, b] = *pair;
  std::array<std::uint8_t, 4> buf{};
  // Nothing has been written to b yet, so only the deadline can end this read.
  a->setDeadline(Clock::now() + 30ms);
  auto r = a->readFull(buf);
  ASSERT_FALSE(r);
  EXPECT_TRUE(isTimeout(r.error())) << r.error().text();
  // A deadline already in the past fails at once, also for writes that would block.
  a->setDeadline(Clock::now() - 1s);
  EXPECT_TRUE(isTimeout(a->readFull(buf).error()));
  // The expired deadline would fail the next read too. That the read then succeeds shows a timeout
  // does not spoil the connection.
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
  // Asks for four bytes where the peer sent two before leaving, so the read ends partway through
  // the message.
  std::array<std::uint8_t, 4> buf{};
  auto r = a->readFull(buf);
  ASSERT_FALSE(r);
  EXPECT_TRUE(is(r.error(), ErrUnexpectedEOF)) << r.error().text();
}

// Windows has no Unix-domain sockets for usbmuxd; its multiplexer listens on TCP.
std::vector<std::string> networks() {
#ifdef _WIN32
  return {"tcp"};
#else
  return {"unix", "tcp"};
#endif
}

TEST(Socket, ListenDialAndCloseWakesAccept) {
  for (const std::string& network : networks()) {
    SCOPED_TRACE(network);
    std::string addr =
        network == "unix"
            ? (std::filesystem::temp_directory_path() / "velkaro-base-test.sock").string()
            : "127.0.0.1:0";
    // Port 0 lets the system choose a free port, which is why the dial below asks the listener for
    // its address.
    auto l = listen(network, addr);
    ASSERT_TRUE(l) << l.error().text();
    // Accepts and echoes on its own thread, because the main thread must be free to dial and then
    // wait for the reply.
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
    // Ends the first accept before the second starts; with no further client, only the close can
    // wake that one.
    server.join();
    std::jthread closer([&] {
      std::this_thread::sleep_for(30ms);
      (*l)->close();
    });
    EXPECT_TRUE(is((*l)->accept().error(), ErrClosed));
  }
}

TEST(Socket, DialToNothingFails) {
  std::string freePort;
  {
    // The listener lives only in this block, so its port has nobody listening when it is dialled.
    auto l = listen("tcp", "127.0.0.1:0");
    ASSERT_TRUE(l) << l.error().text();
    freePort = (*l)->address();
  }
  for (const auto& [network, address] : std::vector<std::pair<std::string, std::string>>{
#ifndef _WIN32
           {"unix", "/nonexistent/velkaro.sock"},
#endif
           {"tcp", freePort}}) {
    SCOPED_TRACE(network);
    auto r = dial(network, address, 5s);
    ASSERT_FALSE(r);
    // The cause is the system's sentence, never a bare error number.
    EXPECT_NE(r.error().text().find("connect: "), std::string::npos) << r.error().text();
    EXPECT_FALSE(isTimeout(r.error())) << r.error().text();
  }
}

TEST(Socket, CloseFromAnotherThreadWakesBlockedWrite) {
  auto pair = streamPair();
  ASSERT_TRUE(pair);
  auto& [a, b] = *pair;
  std::jthread closer([&] {
    std::this_thread::sleep_for(50ms);
    a->close();
  });
  // Nobody reads b, so the buffers fill and the write blocks until the close.
  const Bytes chunk(1 << 20, 0x55);
  // Starts as success, so the loop is entered, and the first failed write ends it. The 256 chunks
  // of 1 MiB bound the test should writes keep succeeding.
  Result<void> r;
  for (int i = 0; i < 256 && r; ++i) r = a->writeAll(chunk);
  ASSERT_FALSE(r);
  EXPECT_TRUE(is(r.error(), ErrClosed)) << r.error().text();
}

}  // namespace
}  // namespace velkaro
