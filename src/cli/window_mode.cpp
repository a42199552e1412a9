#include "cli/window_mode.h"

#include <dlfcn.h>
#include <fmt/chrono.h>
#include <fmt/format.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "base/local_time.h"
#include "base/program_folder.h"

// Relative to the program's folder; the build sets it from the install layout.
#ifndef VELKARO_WINDOW_LIBDIR
#define VELKARO_WINDOW_LIBDIR "../lib/velkaro"
#endif

namespace velkaro::cli {
namespace {

using Entry = int (*)(const char* lang, const usbmux::Settings* mux, char* error,
                      unsigned long size);

// "2026/03/10 09:15:02 text": the local time, then the text.
int logLine(const std::string& text, const Io& io) {
  std::time_t now = std::time(nullptr);
  std::tm local = localCalendar(now).value_or(std::tm{});
  std::string line = fmt::format("{:%Y/%m/%d %H:%M:%S} {}\n", local, text);
  std::fwrite(line.data(), 1, line.size(), io.err);
  std::fflush(io.err);
  return 1;
}

}  // namespace

std::filesystem::path windowLibrary(const std::filesystem::path& programFolder) {
  return firstExisting(
      programFolder,
      {kWindowLibrary, std::filesystem::path(VELKARO_WINDOW_LIBDIR) / kWindowLibrary});
}

int runWindow(const std::string& lang, const Io& io) {
  std::string path = windowLibrary(programFolder()).string();
  void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) return logLine(fmt::format("gui: cannot load the window: {}", ::dlerror()), io);
  auto entry = reinterpret_cast<Entry>(::dlsym(library, "velkaro_gui_run"));
  if (!entry) return logLine(fmt::format("gui: {} has no entry point", path), io);
  char error[1024] = {};
  int status = entry(lang.c_str(), &io.mux, error, sizeof error);
  if (status != 0) logLine(error, io);
  // Device calls still in progress when the window closed are not waited for: their tasks hold
  // no state worth keeping, and waiting could take as long as a device's time-out.
  std::fflush(nullptr);
  std::_Exit(status == 0 ? 0 : 1);
}

}  // namespace velkaro::cli
