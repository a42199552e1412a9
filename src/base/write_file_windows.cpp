#include <windows.h>

#include <algorithm>
#include <optional>
#include <system_error>

#include "base/write_file_platform.h"

namespace velkaro::platform {
namespace {

std::string lastError() {
  return std::system_category().message(static_cast<int>(::GetLastError()));
}

}  // namespace

std::string writeNewFile(const std::filesystem::path& temp, std::string_view bytes) {
  HANDLE f = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return lastError();
  auto failed = [f] {
    std::string why = lastError();
    ::CloseHandle(f);
    return why;
  };
  for (std::size_t done = 0; done < bytes.size();) {
    // WriteFile takes a 32-bit count: larger reports go in parts.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(f, bytes.data() + done, chunk, &written, nullptr)) return failed();
    done += written;
  }
  // On the disk before the rename, so that a crash leaves the old file or the whole new one.
  if (!::FlushFileBuffers(f)) return failed();
  if (!::CloseHandle(f)) return lastError();
  return {};
}

std::optional<std::string> createNewFile(const std::filesystem::path& path) {
  HANDLE f = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE)
    return ::GetLastError() == ERROR_FILE_EXISTS ? std::nullopt : std::optional(lastError());
  if (!::CloseHandle(f)) return lastError();
  return std::string();
}

std::string replaceFile(const std::filesystem::path& temp, const std::filesystem::path& path) {
  // Unlike std::rename on Windows, this replaces an existing file.
  if (!::MoveFileExW(temp.c_str(), path.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return lastError();
  return {};
}

}  // namespace velkaro::platform
