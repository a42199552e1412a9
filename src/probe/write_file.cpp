/*
 * Writes a byte buffer to a file through C stdio, then sets the file's mode. Each step that fails
 * ends the call with an error naming the operation and the path.
 */
#include "probe/write_file.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include "base/file_name.h"

namespace velkaro::probe {
namespace {

// The caller passes errno in as a value, so the formatting here cannot disturb it first.
Error systemError(std::string_view op, const std::filesystem::path& path, int err) {
  return Error(fmt::format("{} {}: {}", op, utf8Name(path), std::strerror(err)));
}

}  // namespace

::velkaro::Result<void> WriteFile(const std::filesystem::path& path, ByteView bytes) {
  // The deleter closes the file on the early return after a failed write; the normal path closes
  // it by hand to see the result of fclose.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(openFile(path, "wb"), std::fclose);
  if (!f) return fail(systemError("open", path, errno));
  if (std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size())
    return fail(systemError("write", path, errno));
  // A full disk may only show when the buffered rest is written.
  if (std::fclose(f.release()) != 0) return fail(systemError("write", path, errno));
  namespace fs = std::filesystem;
  // With an error_code the permissions call reports failure through ec instead of throwing.
  std::error_code ec;
  fs::permissions(path,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                      fs::perms::others_read,
                  fs::perm_options::replace, ec);
  if (ec) return fail(Error(fmt::format("chmod {}: {}", path.string(), ec.message())));
  return {};
}

}  // namespace velkaro::probe
