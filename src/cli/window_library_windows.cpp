#include <windows.h>

#include <system_error>

#include "base/program_folder.h"
#include "base/wide.h"
#include "cli/window_library.h"

namespace velkaro::cli {
namespace {

std::string lastError() {
  return std::system_category().message(static_cast<int>(::GetLastError()));
}

// The subsystem in the running program's own header: the console twin is a console program.
bool isConsoleProgram() {
  auto* base = reinterpret_cast<const unsigned char*>(::GetModuleHandleW(nullptr));
  auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  return nt->OptionalHeader.Subsystem == IMAGE_SUBSYSTEM_WINDOWS_CUI;
}

}  // namespace

const char* const kWindowLibrary = "velkaro_gui.dll";

WindowEntry loadWindowEntry(const std::filesystem::path& path, std::string& error) {
  // The Qt DLLs beside the library are found first, before any other Qt on the PATH.
  HMODULE library = ::LoadLibraryExW(
      path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
  if (!library) {
    error = "cannot load " + utf8FromWide(path.wstring()) + ": " + lastError();
    return nullptr;
  }
  auto entry = reinterpret_cast<WindowEntry>(
      reinterpret_cast<void*>(::GetProcAddress(library, "velkaro_gui_run")));
  if (!entry) error = utf8FromWide(path.wstring()) + " has no entry point";
  return entry;
}

bool handWindowToTwin(const std::string& lang, std::string& error) {
  if (!isConsoleProgram()) return false;
  // The window library takes the program's packages from velkaro.exe, so only that program can
  // load it; the console twin starts it and leaves it running, as the Start menu would.
  const std::wstring program = (programFolder() / "velkaro.exe").wstring();
  std::wstring line = L"\"" + program + L"\"";
  if (!lang.empty()) line += L" -lang " + wideFromUtf8(lang);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
    error = "cannot start " + utf8FromWide(program) + ": " + lastError();
    return true;
  }
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return true;
}

}  // namespace velkaro::cli
