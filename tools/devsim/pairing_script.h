// PairingScript: how a simulated phone answers successive pairing attempts, written the way
// fixtures and the command line write it: "locked:2,pending:3,trusted" is locked for two
// attempts, shows the trust question for three, then trusts the host.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"

namespace velkaro::devsim {

enum class PairingAnswer {
  Locked,   // the screen is locked: unlock first
  Pending,  // the trust question is open
  Trusted,  // the user tapped "Trust" and entered the passcode
  Denied,   // the user tapped "Don't Trust"
};

class PairingScript {
 public:
  struct Step {
    PairingAnswer answer = PairingAnswer::Trusted;
    int attempts = 1;  // ignored for the last step, which holds for every later attempt
  };

  // A phone that trusts at the first attempt.
  PairingScript() = default;
  // Steps are "locked", "pending", "trusted" or "denied", each optionally with ":count".
  static Result<PairingScript> parse(std::string_view text);

  // The answer to the next attempt, moving the script on.
  PairingAnswer next();
  // How many attempts were answered so far.
  int attempts() const { return answered; }
  std::string text() const;

 private:
  std::vector<Step> steps{Step{}};
  std::size_t current = 0;
  int usedInStep = 0;
  int answered = 0;
};

}  // namespace velkaro::devsim
