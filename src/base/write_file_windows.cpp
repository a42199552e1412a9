#include <windows.h>
// After windows.h, which they need.
#include <sddl.h>

#include <algorithm>
#include <optional>
#include <system_error>

#include "base/write_file_platform.h"

namespace velkaro::platform {
namespace {

std::string lastError() {
  return std::system_category().message(static_cast<int>(::GetLastError()));
}

// A protected DACL that grants the current user everything and nobody else anything, as SDDL;
// empty when the user's SID cannot be read.
std::wstring ownerOnlyDescriptor() {
  HANDLE token = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  DWORD size = 0;
  ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::string buffer(size, '\0');
  std::wstring sddl;
  if (size > 0 && ::GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
    LPWSTR sid = nullptr;
    const auto* user = reinterpret_cast<const TOKEN_USER*>(buffer.data());
    if (::ConvertSidToStringSidW(user->User.Sid, &sid)) {
      sddl = L"D:P(A;;FA;;;" + std::wstring(sid) + L")";
      ::LocalFree(sid);
    }
  }
  ::CloseHandle(token);
  return sddl;
}

}  // namespace

std::string writeNewFile(const std::filesystem::path& temp, std::string_view bytes,
                         Readers readers) {
  SECURITY_ATTRIBUTES attributes{.nLength = sizeof(SECURITY_ATTRIBUTES),
                                 .lpSecurityDescriptor = nullptr,
                                 .bInheritHandle = FALSE};
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (readers == Readers::OwnerOnly) {
    // The file is born with its ACL, so no other user can open it in between.
    const std::wstring sddl = ownerOnlyDescriptor();
    if (sddl.empty() || !::ConvertStringSecurityDescriptorToSecurityDescriptorW(
                            sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr))
      return lastError();
    attributes.lpSecurityDescriptor = descriptor;
  }
  HANDLE f = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, descriptor ? &attributes : nullptr,
                           CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (descriptor) ::LocalFree(descriptor);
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
