#include "cli/window_mode.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "base/local_time.h"
#include "base/program_folder.h"
#include "base/start_trace.h"
#include "cli/window_library.h"

// Relative to the program's folder; the build sets it from the install layout.
#ifndef VELKARO_WINDOW_LIBDIR
#define VELKARO_WINDOW_LIBDIR "../lib/velkaro"
#endif

namespace velkaro::cli {
namespace {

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
  std::string why;
  if (handWindowToTwin(lang, why)) return why.empty() ? 0 : logLine("gui: " + why, io);
  WindowEntry entry = loadWindowEntry(windowLibrary(programFolder()), why);
  if (!entry) return logLine(fmt::format("gui: cannot load the window: {}", why), io);
  startTrace("window library loaded");
  char error[1024] = {};
  int status = entry(lang.c_str(), &io.mux, error, sizeof error);
  if (status != 0) logLine(error, io);
  // Device calls still in progress when the window closed are not waited for: their tasks hold
  // no state worth keeping, and waiting could take as long as a device's time-out.
  std::fflush(nullptr);
  std::_Exit(status == 0 ? 0 : 1);
}

}  // namespace velkaro::cli
