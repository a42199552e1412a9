// TCP and Unix-domain sockets as Streams, with deadlines, and listeners for the simulator.
// close() uses shutdown() so that a read blocked in another thread wakes at once.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "base/stream.h"

namespace velkaro {

// Connects to "tcp" host:port or "unix" path within the timeout. Other network kinds fail.
Result<std::unique_ptr<Stream>> dial(std::string_view network, std::string_view address,
                                     std::chrono::milliseconds timeout);

class Listener {
 public:
  virtual ~Listener() = default;
  // Blocks until a peer connects; fails with ErrClosed once close() was called.
  virtual Result<std::unique_ptr<Stream>> accept() = 0;
  // Safe from any thread; wakes a blocked accept().
  virtual void close() = 0;
  // "host:port" with the real port for TCP (useful with port 0), the path for Unix.
  virtual std::string address() const = 0;
};

// Listens on "tcp" host:port or "unix" path (an existing socket file is replaced).
Result<std::unique_ptr<Listener>> listen(std::string_view network, std::string_view address);

// Two connected streams in one process, for tests.
Result<std::pair<std::unique_ptr<Stream>, std::unique_ptr<Stream>>> streamPair();

}  // namespace velkaro
