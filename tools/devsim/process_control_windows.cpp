#include <windows.h>

#include <random>
#include <string>

#include "devsim/process_control.h"

namespace velkaro::devsim {
namespace {

HANDLE stopEvent = nullptr;

BOOL WINAPI onConsoleEvent(DWORD) {
  ::SetEvent(stopEvent);
  return TRUE;  // handled: the main thread stops the simulator and returns
}

}  // namespace

void prepareStop() {
  stopEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ::SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

void waitForStop() { ::WaitForSingleObject(stopEvent, INFINITE); }

// Windows has no mkdtemp(): a random ending, retried while the name is taken.
Result<std::filesystem::path> makeTemporaryFolder(std::string_view prefix) {
  std::random_device seed;
  std::mt19937_64 random(seed());
  std::error_code ec;
  const auto parent = std::filesystem::temp_directory_path(ec);
  if (ec) return fail("make temporary folder: " + ec.message());
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto dir = parent / (std::string(prefix) + std::to_string(random() % 1000000000));
    if (std::filesystem::create_directory(dir, ec)) return dir;
  }
  return fail("make temporary folder");
}

}  // namespace velkaro::devsim
