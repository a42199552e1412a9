// The replacing write on POSIX: a temporary file beside the target, synced, renamed over it.
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "gui/export_file.h"

namespace velkaro::gui {

Result<void> writeReplacing(const std::string& path, std::string_view bytes) {
  auto osError = [](std::string_view what, const std::string& p) {
    return fail(fmt::format("{} {}: {}", what, p, std::strerror(errno)));
  };
  std::string temp = path + ".velkaro-partial";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return osError("create", temp);
  // The umask may have taken bits away; the file is for reading by anyone.
  ::fchmod(fd, 0644);
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      auto err = osError("write", temp);
      ::close(fd);
      ::unlink(temp.c_str());
      return err;
    }
    done += static_cast<std::size_t>(n);
  }
  bool synced = ::fsync(fd) == 0;
  if (!synced || ::close(fd) != 0) {
    if (!synced) ::close(fd);
    auto err = osError("write", temp);
    ::unlink(temp.c_str());
    return err;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    auto err = osError("rename", path);
    ::unlink(temp.c_str());
    return err;
  }
  return {};
}

}  // namespace velkaro::gui
