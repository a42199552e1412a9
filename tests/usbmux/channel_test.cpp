/*
 * Checks the bounded queue that passes values between threads: order, waiting when full, and how
 * close or a stop request ends a wait.
 */
#include "usbmux/channel.h"

#include <gtest/gtest.h>

#include <thread>

namespace velkaro::usbmux {
namespace {

TEST(Channel, ClosingDeliversWhatIsQueuedThenEnds) {
  Channel<int> ch(4);
  ASSERT_TRUE(ch.send(1));
  ASSERT_TRUE(ch.send(2));
  ch.close();
  EXPECT_FALSE(ch.send(3));
  EXPECT_EQ(ch.receive(), 1);
  EXPECT_EQ(ch.receive(), 2);
  // Asked twice because the end is lasting: a drained, closed channel keeps returning nullopt at
  // once.
  EXPECT_EQ(ch.receive(), std::nullopt);
  EXPECT_EQ(ch.receive(), std::nullopt);
}

TEST(Channel, FullChannelMakesTheSenderWait) {
  Channel<int> ch(1);
  ASSERT_TRUE(ch.send(1));
  std::jthread producer([&] {
    EXPECT_TRUE(ch.send(2));  // waits until the first value is taken
    ch.close();
  });
  EXPECT_EQ(ch.receive(), 1);
  EXPECT_EQ(ch.receive(), 2);
  EXPECT_EQ(ch.receive(), std::nullopt);
}

TEST(Channel, WaitsEndOnStopOrClose) {
  Channel<int> full(1);
  ASSERT_TRUE(full.send(0));
  std::stop_source stop;
  // The stop may arrive before or during the wait, and send must return false either way.
  std::jthread sender([&] { EXPECT_FALSE(full.send(1, stop.get_token())); });
  stop.request_stop();
  sender.join();

  Channel<int> empty(1);
  // Joined by its destructor before `empty` is destroyed.
  std::jthread receiver([&] { EXPECT_EQ(empty.receive(), std::nullopt); });
  empty.close();
}

}  // namespace
}  // namespace velkaro::usbmux
