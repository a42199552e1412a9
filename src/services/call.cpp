/*
 * Sends one framed dictionary and reads one framed reply, with a single deadline spanning both the
 * write and the read.
 */
#include "services/call.h"

#include "plistx/plist.h"

namespace velkaro::services {

Result<plistx::Dictionary> callTimeout(Stream& s, const plistx::Dictionary& request,
                                       Clock::duration timeout) {
  DeadlineScope deadline(s, timeout);
  VK_TRY(plistx::WriteFramed(s, plistx::Value(request)));
  return plistx::ReadFramed(s);
}

}  // namespace velkaro::services
