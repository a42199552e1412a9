#include <string>
#include <vector>

#include "cli/run.h"
#include "usbmux/address.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  velkaro::cli::Io io;
  // The multiplexer's address is read once, here; everything after gets it passed along.
  io.mux = velkaro::cli::clientSettings(velkaro::usbmux::Address());
  return velkaro::cli::run(args, io);
}
