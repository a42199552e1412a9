// The replacing write on Windows: a temporary file beside the target under its wide name,
// committed to disk, then moved over the target in one step.
#include <fmt/format.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "base/file_name.h"
#include "gui/export_file.h"

namespace velkaro::gui {

Result<void> writeReplacing(const std::string& path, std::string_view bytes) {
  const std::filesystem::path target = pathFromUtf8(path);
  std::filesystem::path temp = target;
  temp += ".velkaro-partial";
  auto failWith = [](std::string_view what, const std::filesystem::path& p, std::string why) {
    return fail(fmt::format("{} {}: {}", what, utf8Name(p), why));
  };
  std::FILE* file = openFile(temp, "wb");
  if (!file) return failWith("create", temp, std::strerror(errno));
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
                       std::fflush(file) == 0 && ::_commit(::_fileno(file)) == 0;
  const std::string why = std::strerror(errno);
  if (std::fclose(file) != 0 || !written) {
    std::filesystem::remove(temp);
    return failWith("write", temp, why);
  }
  if (!::MoveFileExW(temp.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const std::string reason = std::system_category().message(static_cast<int>(::GetLastError()));
    std::filesystem::remove(temp);
    return failWith("rename", target, reason);
  }
  return {};
}

}  // namespace velkaro::gui
