// Control commands: what a person (or a test) does to the simulated phones while the simulator
// runs: plug connections in and out, lock or unlock the screen, answer the trust question.
#pragma once

#include <string>
#include <string_view>

#include "base/error.h"
#include "devsim/simulator.h"

namespace velkaro::devsim {

inline constexpr std::string_view kControlHelp = R"(commands on standard input, one a line:
  plug UDID usb|wifi      attach the phone's cable or network connection
  unplug UDID usb|wifi    detach it (a DeviceID in place of "UDID usb|wifi" also works)
  lock UDID               the screen is locked: pairing asks to unlock first
  unlock UDID             the screen is unlocked: the trust question shows
  trust UDID              the user taps "Trust" and enters the passcode
  deny UDID               the user taps "Don't Trust"
  phones                  list the phones and their connections
)";

// Carries out one command line; the text to print on success.
Result<std::string> runControl(Simulator& sim, std::string_view line);

}  // namespace velkaro::devsim
