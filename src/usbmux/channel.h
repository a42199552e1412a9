// Channel: a bounded, closable queue between threads. Senders wait for room, receivers wait for
// a value; after close() the values already queued are still delivered, then receive() gives
// std::nullopt. The standard library has no such queue, hence this small one.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <stop_token>
#include <utility>

namespace velkaro::usbmux {

template <typename T>
class Channel {
 public:
  explicit Channel(std::size_t capacity) : capacity(capacity > 0 ? capacity : 1) {}

  // Waits for room. False when the channel is closed or `stop` was requested, even if there is
  // room by then: a cancelled sender must not deliver any more. The value is then dropped.
  bool send(T value, std::stop_token stop = {}) {
    std::unique_lock lock(mu);
    changed.wait(lock, stop, [&] { return isClosed || items.size() < capacity; });
    if (isClosed || stop.stop_requested()) return false;
    items.push_back(std::move(value));
    changed.notify_all();
    return true;
  }

  // Waits for a value; std::nullopt once the channel is closed and empty.
  std::optional<T> receive() {
    std::unique_lock lock(mu);
    changed.wait(lock, [&] { return isClosed || !items.empty(); });
    return takeLocked();
  }

  // Like receive(), but gives up when `stop` is requested.
  std::optional<T> receive(std::stop_token stop) {
    std::unique_lock lock(mu);
    changed.wait(lock, stop, [&] { return isClosed || !items.empty(); });
    return takeLocked();
  }

  void close() {
    std::lock_guard lock(mu);
    isClosed = true;
    changed.notify_all();
  }

  bool closed() const {
    std::lock_guard lock(mu);
    return isClosed;
  }

 private:
  std::optional<T> takeLocked() {
    if (items.empty()) return std::nullopt;
    std::optional<T> v(std::move(items.front()));
    items.pop_front();
    changed.notify_all();
    return v;
  }

  mutable std::mutex mu;
  std::condition_variable_any changed;
  std::deque<T> items;
  const std::size_t capacity;
  bool isClosed = false;
};

}  // namespace velkaro::usbmux
