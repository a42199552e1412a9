#include "base/write_file.h"

#include <fmt/format.h>

#include <random>
#include <system_error>

#include "base/file_name.h"
#include "base/write_file_platform.h"

namespace velkaro {

namespace {

Result<void> writeWhole(const std::filesystem::path& path, std::string_view bytes,
                        platform::Readers readers) {
  // Beside the target, so that the rename stays on one file system; with a random part, so that
  // two writers of one name never share it; hidden where a leading dot hides.
  std::filesystem::path partial = ".";
  partial += path.filename();
  partial += fmt::format(".{:08x}.partial", std::random_device{}());
  const std::filesystem::path temp = path.parent_path() / partial;
  if (std::string why = platform::writeNewFile(temp, bytes, readers); !why.empty()) {
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    return fail(Error(fmt::format("write {}: {}", utf8Name(path), why)));
  }
  if (std::string why = platform::replaceFile(temp, path); !why.empty()) {
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    return fail(Error(fmt::format("replace {}: {}", utf8Name(path), why)));
  }
  return {};
}

}  // namespace

Result<void> writeFile(const std::filesystem::path& path, std::string_view bytes) {
  return writeWhole(path, bytes, platform::Readers::Everyone);
}

Result<void> writePrivateFile(const std::filesystem::path& path, std::string_view bytes) {
  return writeWhole(path, bytes, platform::Readers::OwnerOnly);
}

Result<bool> createNewFile(const std::filesystem::path& path) {
  const std::optional<std::string> why = platform::createNewFile(path);
  if (!why) return false;
  if (!why->empty()) return fail(Error(fmt::format("create {}: {}", utf8Name(path), *why)));
  return true;
}

}  // namespace velkaro
