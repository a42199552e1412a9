// Subscriptions: the notices in order, and every way the event stream ends.
#include "usbmux/listen.h"

#include <gtest/gtest.h>

#include "devsim/fault.h"
#include "with_simulator.h"

namespace velkaro::usbmux {
namespace {

using testing::kAnna;
using testing::kBen;
using testing::kClara;
using Subscription = testing::WithSimulator;

Event attached(std::int64_t id, std::string udid, std::string type) {
  return {true, {id, std::move(udid), std::move(type)}};
}
Event detached(std::int64_t id) { return {false, {id, "", ""}}; }

std::vector<Event> take(EventStream& s, int n) {
  std::vector<Event> got;
  for (int i = 0; i < n; ++i)
    if (auto e = s.receive()) got.push_back(*e);
  return got;
}

TEST_F(Subscription, AnnouncesAttachedDevicesThenChanges) {
  std::stop_source ctx;
  auto events = Listen(mux, ctx.get_token());
  ASSERT_TRUE(events) << events.error().text();
  EXPECT_EQ(take(**events, 4),
            (std::vector<Event>{attached(1, kAnna, "USB"), attached(2, kAnna, "Network"),
                                attached(3, kBen, "USB"), attached(4, kClara, "USB")}));
  ASSERT_TRUE(sim().detach(2));
  ASSERT_TRUE(sim().attach(2));
  EXPECT_EQ(take(**events, 2), (std::vector<Event>{detached(2), attached(2, kAnna, "Network")}));
}

TEST_F(Subscription, CancellingWhileNothingArrivesEndsTheStream) {
  std::stop_source ctx;
  auto events = Listen(mux, ctx.get_token());
  ASSERT_TRUE(events);
  take(**events, 4);
  ctx.request_stop();
  EXPECT_EQ((*events)->receive(), std::nullopt);
}

TEST_F(Subscription, AlreadyCancelledContextEndsTheStream) {
  std::stop_source ctx;
  ctx.request_stop();
  auto events = Listen(mux, ctx.get_token());
  ASSERT_TRUE(events);
  // Whatever was read before the connection closed may still come; then the end.
  for (int i = 0; i < 4; ++i)
    if (!(*events)->receive()) return;
  FAIL() << "stream did not end";
}

TEST_F(Subscription, ServiceGoingAwayEndsTheStream) {
  auto events = Listen(mux, std::stop_token());
  ASSERT_TRUE(events);
  take(**events, 4);
  sim().stop();
  EXPECT_EQ((*events)->receive(), std::nullopt);
}

TEST_F(Subscription, ConsumerThatStopsReadingCanStillCancel) {
  std::stop_source ctx;
  auto events = Listen(mux, ctx.get_token());
  ASSERT_TRUE(events);
  // More notices than the stream holds, none taken: the reader waits for room.
  for (int i = 0; i < 12; ++i) {
    ASSERT_TRUE(sim().detach(1));
    ASSERT_TRUE(sim().attach(1));
  }
  ctx.request_stop();
  int drained = 0;
  while ((*events)->receive()) ++drained;
  EXPECT_LE(drained, static_cast<int>(kPendingEvents));
}

TEST_F(Subscription, RefusedOrBrokenSubscriptionFails) {
  sim().injectFault(devsim::Fault::NotPlist);
  auto events = Listen(mux, std::stop_token());
  ASSERT_FALSE(events);
  EXPECT_TRUE(events.error().text().starts_with("decode plist: ")) << events.error().text();
}

}  // namespace
}  // namespace velkaro::usbmux
