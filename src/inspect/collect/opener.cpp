#include "inspect/collect/opener.h"

#include <utility>

namespace velkaro::inspect {

Opener Reuse(std::unique_ptr<lockdown::Client> client, Opener open) {
  // std::function must be copyable, so the handed-over client lives in shared state; whichever
  // copy is called first takes it.
  auto held = std::make_shared<std::unique_ptr<lockdown::Client>>(std::move(client));
  return [held, open = std::move(open)]() -> Result<std::unique_ptr<lockdown::Client>> {
    if (*held) return std::exchange(*held, nullptr);
    return open();
  };
}

}  // namespace velkaro::inspect
