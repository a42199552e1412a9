#include "devtable/find.h"

#include "devtable/parse.h"
#include "devtable/paths.h"
#include "devtable/table_file.h"

namespace velkaro::devtable {

Found Find(const std::vector<std::filesystem::path>& paths) {
  for (const auto& path : paths) {
    std::string bytes;
    Error err("");
    switch (readTableFile(path, kMaxTableBytes, bytes, err)) {
      case FileRead::Missing:
        continue;
      case FileRead::Failed:
        return Found{.table = std::nullopt, .path = path.string(), .error = err};
      case FileRead::Ok:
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
