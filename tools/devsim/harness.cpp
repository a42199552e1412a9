#include "devsim/harness.h"

#include <fmt/format.h>

#include "devsim/process_control.h"

namespace velkaro::devsim {

std::filesystem::path sampleFixtures() { return VELKARO_DEVSIM_FIXTURES; }

Result<std::unique_ptr<Harness>> Harness::start(const std::filesystem::path& fixtures) {
  VK_ASSIGN_OR_RETURN(auto phones, loadPhones(fixtures / "phones"));
  return serve(std::move(phones));
}

Result<std::unique_ptr<Harness>> Harness::startHostile(Hostility h) {
  VK_ASSIGN_OR_RETURN(auto phones, loadPhones(sampleFixtures() / "phones"));
  for (Phone& p : phones) p = makeHostile(std::move(p), h);
  return serve(std::move(phones));
}

Result<std::unique_ptr<Harness>> Harness::serve(std::vector<Phone> phones) {
  VK_ASSIGN_OR_RETURN(auto folder, makeTemporaryFolder("velkaro-devsim-"));
  std::unique_ptr<Harness> h(new Harness);
  h->dir = folder;

  SimulatorOptions options;
  options.phones = std::move(phones);
  options.pairsDir = h->pairsFolder();
  h->simulator = std::make_unique<Simulator>(std::move(options));
  VK_TRY(h->simulator->start("unix", (h->dir / "usbmuxd").string()));
  return h;
}

Harness::~Harness() {
  if (simulator) simulator->stop();
  simulator.reset();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace velkaro::devsim
