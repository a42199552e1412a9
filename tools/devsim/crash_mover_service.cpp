// The crash-report mover: moves pending reports into the copy service's folders (nothing to do
// here) and says "ping" when done.
#include <thread>

#include "devsim/service_connection.h"
#include "devsim/services.h"

namespace velkaro::devsim {

void serveCrashMover(ServiceConnection& c) {
  if (auto delay = c.phone.services->moverDelay; delay.count() > 0)
    std::this_thread::sleep_for(delay);
  (void)c.replyBytes(asBytes("ping"));
}

}  // namespace velkaro::devsim
