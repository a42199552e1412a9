/*
 * Loads the window library with dlopen and looks up its entry point.
 */
#include <dlfcn.h>

#include "cli/window_library.h"

namespace velkaro::cli {

const char* const kWindowLibrary = "libvelkaro_gui.so";

WindowEntry loadWindowEntry(const std::filesystem::path& path, std::string& error) {
  // RTLD_NOW makes an unresolved symbol fail here, with a reason, instead of during a later call.
  // The handle stays open because the entry point lives in the library.
  void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    error = ::dlerror();
    return nullptr;
  }
  auto entry = reinterpret_cast<WindowEntry>(::dlsym(library, "velkaro_gui_run"));
  if (!entry) error = path.string() + " has no entry point";
  return entry;
}

bool handWindowToTwin(const std::string&, std::string&) { return false; }

}  // namespace velkaro::cli
