#include "inspect/record/error_text.h"

#include "base/quote.h"
#include "inspect/record/step.h"
#include "locales/messages.h"
#include "lockdown/errors.h"
#include "services/errors.h"
#include "usbmux/errors.h"

namespace velkaro::inspect {

std::string ErrorText(std::string_view lang, const Error& err) {
  const auto m = locales::In(lang);
  // A failed step names itself and then words its cause the same way, so nested steps and known
  // causes below them all read as sentences.
  if (const auto* step = as<StepError>(err))
    return m.StepFailed(StepText(step->Step, lang, step->Target), ErrorText(lang, step->Err));
  // Error texts carry device words (lockdown error codes, installation-proxy errors, UDIDs).
  if (is(err, usbmux::ErrNotReachable))
    return m.WithNote(m.ErrorNoUsbmuxd(), plainText(err.text()));
  if (is(err, lockdown::ErrPairingPending)) return m.ErrorPairingPending();
  if (is(err, lockdown::ErrPasswordProtected)) return m.ErrorPasswordLocked();
  if (is(err, lockdown::ErrUserDenied)) return m.ErrorUserDenied();
  // The phone closed the connection mid-conversation: most often a loose or pulled cable. The
  // stream's own words follow for whoever repairs it.
  if (is(err, ErrUnexpectedEOF) || is(err, ErrEOF) || is(err, ErrClosed))
    return m.WithNote(m.ErrorConnectionLost(), plainText(err.text()));
  if (is(err, services::ErrNoAnalytics)) return m.NoAnalytics();
  if (is(err, services::ErrNoBatteryRecords)) return m.NoBatteryInAnalytics();
  if (const auto* big = as<services::TooLarge>(err)) {
    const auto count = static_cast<std::int64_t>(big->count);
    const auto mib = static_cast<std::int64_t>(big->bytes >> 20);
    switch (big->what) {
      case services::TooLarge::What::Apps:
        return m.ErrorTooManyApps(count, mib);
      case services::TooLarge::What::Profiles:
        return m.ErrorTooManyProfiles(count, mib);
      case services::TooLarge::What::Answers:
        return m.ErrorAnswersTooLarge(mib);
    }
  }
  return plainText(err.text());
}

}  // namespace velkaro::inspect
