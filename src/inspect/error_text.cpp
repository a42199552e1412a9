/*
 * Picks the wording shown for an error: an unreachable usbmuxd gets a catalogue message, other
 * errors their own text.
 */
#include "inspect/error_text.h"

#include "locales/messages.h"
#include "usbmux/errors.h"

namespace velkaro::inspect {

std::string ErrorText(std::string_view lang, const Error& err) {
  const auto m = locales::In(lang);
  if (is(err, usbmux::ErrNotReachable)) return m.WithNote(m.ErrorNoUsbmuxd(), err.text());
  return err.text();
}

}  // namespace velkaro::inspect
