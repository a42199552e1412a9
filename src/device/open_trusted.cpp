/*
 * Alternates between opening a session and pairing until a session opens, an error ends the loop
 * or the wait is stopped.
 */
#include "device/open_trusted.h"

#include "device/open.h"
#include "device/pair.h"
#include "lockdown/errors.h"
#include "lockdown/pairing.h"

namespace velkaro::device {

Result<std::unique_ptr<lockdown::Client>> OpenTrusted(const usbmux::Settings& mux,
                                                      const usbmux::Device& dev,
                                                      const PairingWatch& watch) {
  // Successful pairing gives no client, so the outer loop opens again; if trust is still missing,
  // pairing restarts with fresh state.
  for (;;) {
    auto opened = Open(mux, dev.DeviceID, dev.UDID, dev.ConnectionType);
    if (opened || !is(opened.error(), ErrNotTrusted)) return opened;
    if (watch.started) watch.started();
    // One pairing state for all attempts: the host's keys are made once per pairing.
    lockdown::Pairing pairing;
    for (;;) {
      auto paired = Pair(mux, dev.DeviceID, dev.UDID, dev.ConnectionType, &pairing);
      if (paired) break;
      const Error& err = paired.error();
      if (!is(err, lockdown::ErrPairingPending) && !is(err, lockdown::ErrPasswordProtected))
        return fail(err);
      // The callback runs before the wait, so the user learns what to do on the phone before the
      // retry delay begins.
      if (watch.waiting) watch.waiting(err);
      if (!watch.wait(watch.stop, watch.retry)) return fail(Error(ErrPairingCancelled));
    }
  }
}

}  // namespace velkaro::device
