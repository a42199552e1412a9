#include "devtable/table_file.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/file_name.h"

namespace velkaro::devtable {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

FileRead readTableFile(const std::filesystem::path& path, std::size_t limit, std::string& bytes,
                       Error& err) {
  const std::string name = utf8Name(path);
  std::unique_ptr<std::FILE, FileCloser> f(openFile(path, "rb"));
  if (!f) {
    if (errno == ENOENT) return FileRead::Missing;
    err = Error(fmt::format("open {}: {}", name, std::strerror(errno)));
    return FileRead::Failed;
  }
  bytes.clear();
  char buf[64 * 1024];
  while (bytes.size() <= limit) {
    std::size_t n = std::fread(buf, 1, sizeof buf, f.get());
    bytes.append(buf, n);
    if (n < sizeof buf) break;
  }
  if (std::ferror(f.get())) {
    err = Error(fmt::format("read {}: {}", name, std::strerror(errno)));
    return FileRead::Failed;
  }
  if (bytes.size() > limit) {
    err = Error(fmt::format("read {}: larger than {} bytes", name, limit));
    return FileRead::Failed;
  }
  return FileRead::Ok;
}

}  // namespace velkaro::devtable
