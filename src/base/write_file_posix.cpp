#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/write_file_platform.h"

namespace velkaro::platform {

std::string writeNewFile(const std::filesystem::path& temp, std::string_view bytes,
                         Readers readers) {
  const bool secret = readers == Readers::OwnerOnly;
  const int fd =
      ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, secret ? 0600 : 0644);
  if (fd < 0) return std::strerror(errno);
  auto failed = [fd](int err) {
    ::close(fd);
    return std::string(std::strerror(err));
  };
  // The umask may have taken bits away from a file for reading by anyone; a secret is made 0600
  // and a umask can only narrow that.
  if (!secret && ::fchmod(fd, 0644) != 0) return failed(errno);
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

std::string replaceFile(const std::filesystem::path& temp, const std::filesystem::path& path) {
  if (std::rename(temp.c_str(), path.c_str()) != 0) return std::strerror(errno);
  return {};
}

}  // namespace velkaro::platform
