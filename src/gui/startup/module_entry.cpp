// The window library's one exported function. The program's start-up has already loaded the
// catalogue, set the multiplexer settings and the device table, which this module shares.
#include <QtGlobal>
#include <cstring>

#include "gui/startup/run.h"

// Qt's export mark is the visibility attribute on Linux and dllexport on Windows.
extern "C" Q_DECL_EXPORT int velkaro_gui_run(const char* lang, const velkaro::usbmux::Settings* mux,
                                             char* error, unsigned long size) {
  static int argc = 1;
  static char name[] = "velkaro";
  static char* argv[] = {name, nullptr};
  auto result = velkaro::gui::Run(lang ? lang : "", *mux, argc, argv);
  if (result) return 0;
  if (error && size > 0) {
    std::strncpy(error, result.error().text().c_str(), size - 1);
    error[size - 1] = '\0';
  }
  return 1;
}
