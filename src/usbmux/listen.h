// Listen: a subscription to the multiplexer's attach and detach notices. The service announces
// the devices already attached right after the subscription starts; the stream's end means the
// subscription is over (service gone, connection lost, or cancelled) and a new Listen is needed.
#pragma once

#include <memory>
#include <optional>
#include <stop_token>
#include <thread>

#include "base/error.h"
#include "usbmux/channel.h"
#include "usbmux/device.h"
#include "usbmux/settings.h"

namespace velkaro::usbmux {

// Room for this many notices that the consumer has not taken yet.
inline constexpr std::size_t kPendingEvents = 16;

class EventStream {
 public:
  struct Shared;

  EventStream(std::shared_ptr<Shared> shared, std::stop_token ctx);
  EventStream(const EventStream&) = delete;
  EventStream& operator=(const EventStream&) = delete;
  // Ends the subscription if it still runs and waits for its tasks.
  ~EventStream();

  // The next notice, in the service's order; std::nullopt once the subscription has ended.
  std::optional<Event> receive();

 private:
  // Passes the caller's cancellation on to the subscription's own stop source.
  struct ForwardStop {
    std::stop_source target;
    void operator()() { target.request_stop(); }
  };

  std::shared_ptr<Shared> shared;
  std::optional<std::stop_callback<ForwardStop>> forward;
  std::jthread watcher;
  std::jthread reader;
};

// Subscribes on a new connection. Cancelling `ctx` ends the subscription, which closes the
// stream even while no notice arrives.
Result<std::unique_ptr<EventStream>> Listen(const Settings& settings, std::stop_token ctx);

}  // namespace velkaro::usbmux
