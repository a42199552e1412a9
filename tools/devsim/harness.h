// Harness: a simulator started in-process on a Unix socket in a fresh temporary folder, with its
// pair records beside it, for tests. The folder is removed when the harness goes away.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "base/error.h"
#include "devsim/hostile.h"
#include "devsim/simulator.h"

namespace velkaro::devsim {

// The sample phones shipped with the simulator (its fixtures/ folder in the source tree).
std::filesystem::path sampleFixtures();

class Harness {
 public:
  // Loads the phones under `fixtures`/phones and starts serving them.
  static Result<std::unique_ptr<Harness>> start(
      const std::filesystem::path& fixtures = sampleFixtures());
  // The sample phones, each made hostile in the way `h` says.
  static Result<std::unique_ptr<Harness>> startHostile(Hostility h);
  ~Harness();

  Simulator& sim() { return *simulator; }
  // The value for USBMUXD_SOCKET_ADDRESS.
  std::string socketAddress() const { return simulator->socketAddress(); }
  const std::filesystem::path& folder() const { return dir; }
  std::filesystem::path pairsFolder() const { return dir / "pairs"; }

 private:
  Harness() = default;
  static Result<std::unique_ptr<Harness>> serve(std::vector<Phone> phones);

  std::filesystem::path dir;
  std::unique_ptr<Simulator> simulator;
};

}  // namespace velkaro::devsim
