#include <string>
#include <vector>

#include "base/program_arguments.h"
#include "base/start_trace.h"
#include "cli/console.h"
#include "cli/run.h"
#include "usbmux/address.h"

int main(int argc, char** argv) {
  velkaro::startTrace("main");
  std::vector<std::string> args = velkaro::programArguments(argc, argv);
  // Without arguments the window opens, which must not attach to a console.
  if (!args.empty()) velkaro::cli::useParentConsole();
  velkaro::cli::Io io;
  // The multiplexer's address is read once, here; everything after gets it passed along.
  io.mux = velkaro::cli::clientSettings(velkaro::usbmux::Address());
  return velkaro::cli::run(args, io);
}
