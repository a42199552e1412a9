// The window's start-up trace, for its benchmark: with VELKARO_START_TRACE set to the moment the
// program was launched (nanoseconds since the epoch, as `date +%s%N` prints them), each step of
// the start prints to stderr how long after the launch it came, and the first frame ends the
// process. Unset, it costs one look at the environment.
#pragma once

#include <string_view>

namespace velkaro {

bool startTraceOn();
// "start: <step> | <ms since the launch> ms | cpu <the process's CPU time> ms" on stderr when
// the trace is on.
void startTrace(std::string_view step);
// The last step: traces it, the peak memory and what draws the window, and ends the process at
// once.
[[noreturn]] void startTraceEnd(std::string_view step, std::string_view drawnWith = {});

}  // namespace velkaro
