#include "cli/report_folder.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <cerrno>
#include <ctime>
#include <random>
#include <system_error>

#include "base/local_time.h"
#include "base/write_file.h"

namespace velkaro::cli {
namespace {

constexpr std::size_t kMaxIdLength = 64;

std::string safeId(std::string_view id) {
  std::string out;
  for (char c : id.substr(0, kMaxIdLength)) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_';
    out += plain ? c : '_';
  }
  return out;
}

Error folderError(int err) { return Error(std::generic_category().message(err)); }

// Makes the stem's file for every extension, each only if no file of its name is there: another
// run writing into the same folder in the same minute gets another stem, and no report is
// ever renamed over a file this run did not make. False, with nothing left behind, when one of
// the names is taken.
Result<bool> claimFiles(const std::filesystem::path& dir, const std::string& stem,
                        const std::vector<std::string>& extensions) {
  std::vector<std::filesystem::path> made;
  const auto undo = [&] {
    std::error_code ec;
    for (const auto& path : made) std::filesystem::remove(path, ec);
  };
  for (const std::string& ext : extensions) {
    auto created = createNewFile(dir / (stem + ext));
    if (!created || !*created) {
      undo();
      if (!created) return fail(created.error());
      return false;
    }
    made.push_back(dir / (stem + ext));
  }
  return true;
}

}  // namespace

std::string reportStem(std::string_view id, inspect::TimePoint time) {
  const std::time_t secs = std::chrono::system_clock::to_time_t(time);
  const std::tm local = localCalendar(secs).value_or(std::tm{});
  return fmt::format("{}-{:%Y%m%d-%H%M}", safeId(id), local);
}

Result<ReportFolder> ReportFolder::open(std::filesystem::path dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(dir, ec);
  if (!fs::exists(status)) return fail(folderError(ENOENT));
  if (!fs::is_directory(status)) return fail(folderError(ENOTDIR));
  // Permission bits do not tell everything (read-only mounts, access lists): make a file.
  // Random, so that two runs checking the same folder at once do not share the file.
  const fs::path probe = dir / fmt::format(".velkaro-write-check-{:08x}", std::random_device{}());
  VK_TRY(writeFile(probe, {}));
  fs::remove(probe, ec);
  return ReportFolder(std::move(dir));
}

Result<std::string> ReportFolder::claim(const std::string& stem,
                                        const std::vector<std::string>& extensions) {
  std::lock_guard hold(claims->lock);
  for (int n = 1;; ++n) {
    std::string candidate = n == 1 ? stem : fmt::format("{}-{}", stem, n);
    if (claims->stems.contains(candidate)) continue;
    VK_ASSIGN_OR_RETURN(const bool claimed, claimFiles(dir, candidate, extensions));
    if (claimed) {
      claims->stems.insert(candidate);
      return candidate;
    }
  }
}

void ReportFolder::releaseUnwritten(const std::string& stem,
                                    const std::vector<std::string>& extensions) const {
  for (const std::string& ext : extensions) {
    std::error_code ec;
    const std::filesystem::path path = dir / (stem + ext);
    if (std::filesystem::file_size(path, ec) == 0 && !ec) std::filesystem::remove(path, ec);
  }
}

Result<std::filesystem::path> ReportFolder::write(const std::string& name,
                                                  std::string_view bytes) const {
  const std::filesystem::path final = dir / name;
  VK_TRY(writeFile(final, bytes));
  return final;
}

}  // namespace velkaro::cli
