// The words of the error page and of the multiplexer warning: a title that says what went wrong
// with which phone, and what to do when usbmuxd cannot be reached on the system the program runs
// on.
#pragma once

#include <string>
#include <string_view>

#include "base/error.h"

namespace velkaro::gui::present {

// "Lost the connection to Emil's iPhone", "Emil's iPhone does not trust this computer", "Could
// not connect to …" before the first information was read, else "Inspection of … not finished".
std::string errorTitle(std::string_view lang, const Error& err, std::string_view name,
                       bool connected);

// "The inspection of Emil's iPhone stopped when it was unplugged; nothing was kept", or when the
// connection to it was lost otherwise.
std::string cutText(std::string_view lang, bool unplugged, std::string_view name);

enum class Platform { Linux, Windows };
// The platform this build runs on.
Platform thisPlatform();
// What to do so that usbmuxd can be reached, on `platform`.
std::string muxHint(std::string_view lang, Platform platform);

}  // namespace velkaro::gui::present
