#include "gui/present/report/error_page.h"

#include "locales/messages.h"
#include "lockdown/errors.h"

namespace velkaro::gui::present {

std::string errorTitle(std::string_view lang, const Error& err, std::string_view name,
                       bool connected) {
  const auto m = locales::In(lang);
  const std::string phone(name);
  if (is(err, lockdown::ErrUserDenied)) return m.ErrorTitleDenied(phone);
  if (is(err, ErrUnexpectedEOF) || is(err, ErrEOF) || is(err, ErrClosed))
    return m.ErrorTitleConnectionLost(phone);
  return connected ? m.ErrorTitleInspect(phone) : m.ErrorTitleConnect(phone);
}

std::string cutText(std::string_view lang, bool unplugged, std::string_view name) {
  const auto m = locales::In(lang);
  const std::string phone(name);
  return unplugged ? m.InspectionUnplugged(phone) : m.InspectionCutShort(phone);
}

Platform thisPlatform() {
#ifdef _WIN32
  return Platform::Windows;
#else
  return Platform::Linux;
#endif
}

std::string muxHint(std::string_view lang, Platform platform) {
  const auto m = locales::In(lang);
  return platform == Platform::Windows ? m.MuxHintWindows() : m.MuxHintLinux();
}

}  // namespace velkaro::gui::present
