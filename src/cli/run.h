// The program's start-up and mode dispatch, callable in-process so tests can drive it.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "cli/system_language.h"
#include "usbmux/settings.h"

namespace velkaro::cli {

// The program's name and application identifier towards the multiplexer listening at `address`.
usbmux::Settings clientSettings(usbmux::Endpoint address);

struct Io {
  std::FILE* out = stdout;
  std::FILE* err = stderr;
  EnvLookup env = processEnv();
  // The multiplexer the modes talk to; main() takes its address from the environment.
  usbmux::Settings mux = clientSettings(usbmux::addressFrom(""));
};

// Runs one mode for the arguments after the program name; gives the exit status (0, 1 or 2).
int run(const std::vector<std::string>& args, const Io& io);

}  // namespace velkaro::cli
