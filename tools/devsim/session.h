// One client connection of the simulator (internal to the simulator's sources).
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "base/stream.h"
#include "devsim/simulator.h"

namespace velkaro::devsim {

struct Simulator::Session {
  std::unique_ptr<Stream> stream;
  std::mutex writeMu;  // replies and notices come from different threads
  std::atomic<bool> done{false};
  std::thread thread;
};

}  // namespace velkaro::devsim
