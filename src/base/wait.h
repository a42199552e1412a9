// Wait: the pauses of the waiting loops (pairing retry, multiplexer retry), ended at once by
// cancellation. Tests pass their own so that they never sleep for seconds.
#pragma once

#include <chrono>
#include <functional>
#include <stop_token>

namespace velkaro {

// False when the wait ended because `stop` was requested.
using Wait = std::function<bool(std::stop_token stop, std::chrono::milliseconds d)>;

bool stoppableWait(std::stop_token stop, std::chrono::milliseconds d);

}  // namespace velkaro
