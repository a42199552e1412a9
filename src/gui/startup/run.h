// Run: the window mode. Makes the controller, opens the window, follows the devices and runs the
// event loop until the window closes.
#pragma once

#include <string>

#include "base/error.h"
#include "usbmux/settings.h"

namespace velkaro::gui {

// `lang` is the language the command line chose; a language picked earlier in the window wins.
Result<void> Run(const std::string& lang, const usbmux::Settings& mux, int argc, char** argv);

}  // namespace velkaro::gui
