#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "base/write_file_platform.h"

namespace velkaro::platform {

std::string writeNewFile(const std::filesystem::path& temp, std::string_view bytes,
                         Readers readers) {
  // 0666 less the umask, as other programs make files: a user who keeps reports (every IMEI in
  // them) private with umask 077 gets them private. A secret is born 0600, which a umask can
  // only narrow.
  const int mode = readers == Readers::OwnerOnly ? 0600 : 0666;
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return std::strerror(errno);
  auto failed = [fd](int err) {
    ::close(fd);
    return std::string(std::strerror(err));
  };
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failed(errno);
    done += static_cast<std::size_t>(n);
  }
  // On the disk before the rename, so that a crash leaves the old file or the whole new one.
  if (::fsync(fd) != 0) return failed(errno);
  if (::close(fd) != 0) return std::strerror(errno);
  return {};
}

std::optional<std::string> createNewFile(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return errno == EEXIST ? std::nullopt : std::optional(std::strerror(errno));
  if (::close(fd) != 0) return std::strerror(errno);
  return std::string();
}

std::string replaceFile(const std::filesystem::path& temp, const std::filesystem::path& path) {
  if (std::rename(temp.c_str(), path.c_str()) != 0) return std::strerror(errno);
  return {};
}

}  // namespace velkaro::platform
