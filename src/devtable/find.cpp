#include "devtable/find.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/file_name.h"
#include "devtable/parse.h"
#include "devtable/paths.h"

namespace velkaro::devtable {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

enum class Read { Ok, Missing, Failed };

// Reads at most one byte past the size limit, so a huge file costs no more than the limit.
Read readFile(const std::filesystem::path& path, std::string& bytes, Error& err) {
  const std::string name = utf8Name(path);
  std::unique_ptr<std::FILE, FileCloser> f(openFile(path, "rb"));
  if (!f) {
    if (errno == ENOENT) return Read::Missing;
    err = Error(fmt::format("open {}: {}", name, std::strerror(errno)));
    return Read::Failed;
  }
  bytes.clear();
  char buf[64 * 1024];
  while (bytes.size() <= kMaxTableBytes) {
    std::size_t n = std::fread(buf, 1, sizeof buf, f.get());
    bytes.append(buf, n);
    if (n < sizeof buf) break;
  }
  if (std::ferror(f.get())) {
    err = Error(fmt::format("read {}: {}", name, std::strerror(errno)));
    return Read::Failed;
  }
  if (bytes.size() > kMaxTableBytes) {
    err = Error(fmt::format("read {}: larger than {} bytes", name, kMaxTableBytes));
    return Read::Failed;
  }
  return Read::Ok;
}

}  // namespace

Found Find(const std::vector<std::filesystem::path>& paths) {
  for (const auto& path : paths) {
    std::string bytes;
    Error err("");
    switch (readFile(path, bytes, err)) {
      case Read::Missing:
        continue;
      case Read::Failed:
        return Found{.table = std::nullopt, .path = path.string(), .error = err};
      case Read::Ok:
        break;
    }
    auto parsed = Parse(bytes);
    if (!parsed)
      return Found{.table = std::nullopt, .path = path.string(), .error = parsed.error()};
    return Found{.table = std::move(*parsed), .path = path.string(), .error = std::nullopt};
  }
  return Found{};
}

Found Find() { return Find(Paths()); }

}  // namespace velkaro::devtable
